#include "platform/MediaPlayer.h"

#include "platform/AudioError.h"
#include "platform/DriveTable.h"

#include <gst/gst.h>
#include <memory>

namespace platform {

namespace {

// Decoding a MIDI file starts with loading the synthesiser's sound font, which takes a while.
constexpr GstClockTime OpenTimeout = 10 * GST_SECOND;

// playbin's "flags": audio only, so a file with pictures never opens a video window.
constexpr guint PlayAudioOnly = 0x2;

// A General MIDI sound font of 6 MB: the synthesiser loads it in a few milliseconds and keeps
// 30 MB, where the 142 MB font it takes by default costs half a second and 170 MB at every open.
constexpr const char* CompactSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

struct GstUnref {
    void operator()(gpointer object) const { gst_object_unref(object); }
};
using ElementPtr = std::unique_ptr<GstElement, GstUnref>;
using BusPtr = std::unique_ptr<GstBus, GstUnref>;

struct GFree {
    void operator()(gchar* text) const { g_free(text); }
};

void StartFramework()
{
    static const bool started = gst_init_check(nullptr, nullptr, nullptr);
    if (!started) {
        throw EAudioError("the media framework cannot be started");
    }
}

// The latency the held stream asks of the sink: the sink then mixes at most about 20 ms ahead,
// which is also about how much of a sound's start the framework skips to keep it in time.
constexpr gint64 HeldBufferMicroseconds = 60'000;
constexpr gint64 HeldWriteMicroseconds = 10'000;

// The sound server's output, else ALSA's: the first that opens.
ElementPtr OpenAudioSink()
{
    for (const char* factory : {"pulsesink", "alsasink"}) {
        GstElement* made = gst_element_factory_make(factory, nullptr);
        if (!made) {
            continue;
        }
        ElementPtr sink(GST_ELEMENT(gst_object_ref_sink(made)));
        if (g_object_class_find_property(G_OBJECT_GET_CLASS(sink.get()), "client-name")) {
            g_object_set(sink.get(), "client-name", "Mirovane media control", nullptr);
        }
        if (gst_element_set_state(sink.get(), GST_STATE_READY) == GST_STATE_CHANGE_SUCCESS) {
            return sink;
        }
        gst_element_set_state(sink.get(), GST_STATE_NULL);
    }
    throw EAudioError("no sound output can be opened");
}

// Gives the MIDI synthesiser the compact sound font when the system has it.
void ChooseSoundFont(GstBin*, GstBin*, GstElement* element, gpointer)
{
    GstElementFactory* factory = gst_element_get_factory(element);
    if (factory && g_str_equal(gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory)), "fluiddec") &&
        g_file_test(CompactSoundFont, G_FILE_TEST_IS_REGULAR)) {
        g_object_set(element, "soundfont", CompactSoundFont, nullptr);
    }
}

// The text of the first error the pipeline reported.
std::string ReportedError(GstElement* pipeline)
{
    BusPtr bus(gst_element_get_bus(pipeline));
    std::string text = "the file cannot be played";
    if (GstMessage* message = gst_bus_pop_filtered(bus.get(), GST_MESSAGE_ERROR)) {
        GError* error = nullptr;
        gst_message_parse_error(message, &error, nullptr);
        if (error) {
            text = error->message;
            g_error_free(error);
        }
        gst_message_unref(message);
    }
    return text;
}

void ChangeState(GstElement* pipeline, GstState state)
{
    if (!pipeline) {
        throw EAudioError("no file is open");
    }
    if (gst_element_set_state(pipeline, state) == GST_STATE_CHANGE_FAILURE) {
        throw EAudioError(ReportedError(pipeline));
    }
}

// A silent stream to the sound server, paused once it is connected: it takes no time of ours and
// plays nothing, yet the sink keeps the latency it asks for. Null without a sound server.
GstElement* HoldShortLatency()
{
    GstElement* source = gst_element_factory_make("audiotestsrc", nullptr);
    GstElement* sink = gst_element_factory_make("pulsesink", nullptr);
    GstElement* made = gst_pipeline_new(nullptr);
    if (!source || !sink || !made) {
        for (GstElement* element : {source, sink, made}) {
            if (element) {
                gst_object_unref(gst_object_ref_sink(element));
            }
        }
        return nullptr;
    }
    ElementPtr pipeline(GST_ELEMENT(gst_object_ref_sink(made)));
    gst_util_set_object_arg(G_OBJECT(source), "wave", "silence");
    g_object_set(sink, "client-name", "Mirovane sound timing", "buffer-time", HeldBufferMicroseconds,
                 "latency-time", HeldWriteMicroseconds, nullptr);
    gst_bin_add_many(GST_BIN(pipeline.get()), source, sink, nullptr);
    if (!gst_element_link(source, sink) ||
        gst_element_set_state(pipeline.get(), GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE) {
        gst_element_set_state(pipeline.get(), GST_STATE_NULL);
        return nullptr;
    }
    return pipeline.release();
}

} // namespace

MediaPlayer::~MediaPlayer()
{
    Close();
    if (latencyHold_) {
        gst_element_set_state(latencyHold_, GST_STATE_NULL);
        gst_object_unref(latencyHold_);
    }
}

void MediaPlayer::Open(const std::string& windowsPath)
{
    Close();
    StartFramework();
    const std::optional<std::string> hostPath = ToHostPath(windowsPath);
    if (!hostPath) {
        throw EAudioError("no drive holds " + windowsPath);
    }
    std::unique_ptr<gchar, GFree> uri(gst_filename_to_uri(hostPath->c_str(), nullptr));
    if (!uri) {
        throw EAudioError("no file name can be made of " + windowsPath);
    }
    GstElement* made = gst_element_factory_make("playbin", nullptr);
    if (!made) {
        throw EAudioError("the media framework has no player");
    }
    ElementPtr pipeline(GST_ELEMENT(gst_object_ref_sink(made)));
    ElementPtr sink = OpenAudioSink();
    g_object_set(pipeline.get(), "uri", uri.get(), "flags", PlayAudioOnly, "audio-sink", sink.get(), nullptr);
    g_signal_connect(pipeline.get(), "deep-element-added", G_CALLBACK(ChooseSoundFont), nullptr);

    const bool opened =
        gst_element_set_state(pipeline.get(), GST_STATE_PAUSED) != GST_STATE_CHANGE_FAILURE &&
        gst_element_get_state(pipeline.get(), nullptr, nullptr, OpenTimeout) == GST_STATE_CHANGE_SUCCESS;
    if (!opened) {
        const std::string reason = ReportedError(pipeline.get());
        gst_element_set_state(pipeline.get(), GST_STATE_NULL);
        throw EAudioError(reason);
    }
    pipeline_ = pipeline.release();
    playing_ = false;
    ended_ = false;
}

void MediaPlayer::Play()
{
    ChangeState(pipeline_, GST_STATE_PLAYING);
    playing_ = true;
}

void MediaPlayer::Stop()
{
    ChangeState(pipeline_, GST_STATE_PAUSED);
    playing_ = false;
}

void MediaPlayer::Close()
{
    if (!pipeline_) {
        return;
    }
    gst_element_set_state(pipeline_, GST_STATE_NULL);
    gst_object_unref(pipeline_);
    pipeline_ = nullptr;
    playing_ = false;
    ended_ = false;
}

void MediaPlayer::KeepLatencyShort()
{
    if (latencyHoldTried_) {
        return;
    }
    latencyHoldTried_ = true;
    try {
        StartFramework();
        latencyHold_ = HoldShortLatency();
    } catch (const EAudioError&) {
        // Without the media framework nothing plays; Open says so.
    }
}

std::optional<MediaMode> MediaPlayer::Mode()
{
    if (!pipeline_) {
        return std::nullopt;
    }
    // The end of the file, or a failure while playing, stops the player.
    BusPtr bus(gst_element_get_bus(pipeline_));
    while (GstMessage* message = gst_bus_pop(bus.get())) {
        if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS || GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
            ended_ = true;
        }
        gst_message_unref(message);
    }
    return playing_ && !ended_ ? MediaMode::Playing : MediaMode::Stopped;
}

} // namespace platform
