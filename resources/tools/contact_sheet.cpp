// mirovane-contact-sheet OUTPUT.png: every built-in picture with its name on one sheet, drawn by
// the program's own metafile player and GIF decoder. Tiles are repeated so a seam would show.

#include "imaging/BuiltInResources.h"
#include "platform/Bitmap.h"
#include "platform/metafile/Metafile.h"

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Each picture box is centred in its square cell with a 10-pixel border, and a caption band
// follows each cell row.
constexpr int Cell = 220;
constexpr int Picture = 200;
constexpr int Caption = 34;
// Eight columns make the sheet 2 × 20 + 8 × 220 = 1800 pixels wide.
constexpr int Columns = 8;
constexpr int Margin = 20;
constexpr int Heading = 44;

// name is the resource key handed to the loader; caption is the text drawn under the picture.
struct Entry {
    std::string name;
    std::string caption;
};

struct Section {
    std::string title;
    std::string type; // "WMF" or "GIF"
    std::vector<Entry> entries;
    // Used only for GIF sections, where it repeats the picture instead of centring one copy.
    bool tiled = false;
};

int SectionHeight(const Section& section)
{
    // Rows are rounded up: 39 backgrounds take (39 + 7) / 8 = 5 rows, so 44 + 5 × 254 = 1314
    // pixels.
    const int rows = (static_cast<int>(section.entries.size()) + Columns - 1) / Columns;
    return Heading + rows * (Cell + Caption);
}

void DrawMetafile(QPainter& painter, const std::string& name, const QRect& box)
{
    platform::TMetafile metafile;
    // A resource that fails to load or is empty leaves its box blank.
    if (!imaging::LoadResourceMetafile(name, metafile) || metafile.Empty())
        return;
    // The smaller scale keeps the aspect ratio: a 400 × 200 picture in a 200 box scales by 0.5 to
    // 200 × 100, starting 50 pixels down.
    const double scale =
        std::min(double(box.width()) / metafile.Width(), double(box.height()) / metafile.Height());
    const QSizeF size(metafile.Width() * scale, metafile.Height() * scale);
    const QRectF target(box.x() + (box.width() - size.width()) / 2,
                        box.y() + (box.height() - size.height()) / 2, size.width(), size.height());
    painter.fillRect(target, Qt::white);
    metafile.Play(painter, target);
}

void DrawGif(QPainter& painter, const std::string& name, const QRect& box, bool tiled)
{
    platform::TBitmap bitmap;
    if (!imaging::LoadResourceGif(name, bitmap) || bitmap.Empty())
        return;
    const QImage& image = bitmap.Image();
    if (!tiled) {
        // Only a picture wider than the box is scaled down.
        const QImage fitted = image.width() > box.width() ? image.scaledToWidth(box.width()) : image;
        painter.drawImage(box.x() + (box.width() - fitted.width()) / 2,
                          box.y() + (box.height() - fitted.height()) / 2, fitted);
        return;
    }
    // At least two copies each way, the tile's seams meeting in the middle of the box.
    painter.save();
    painter.setClipRect(box);
    const QPoint centre = box.center();
    // One more tile than fits in half the box puts a seam on the centre: in a 200-wide box,
    // 64-wide tiles start 2 × 64 = 128 pixels left of it.
    const int left = centre.x() - (box.width() / 2 / image.width() + 1) * image.width();
    const int top = centre.y() - (box.height() / 2 / image.height() + 1) * image.height();
    // Tiles are drawn until they pass the box's right and bottom, and the clip cuts off the
    // overhang.
    for (int y = top; y <= box.bottom(); y += image.height())
        for (int x = left; x <= box.right(); x += image.width())
            painter.drawImage(x, y, image);
    painter.restore();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
        return 2;
    }
    // The zero keeps any platform already set in the environment; offscreen lets the sheet be
    // drawn without a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);

    imaging::StringList display, names;
    if (!imaging::LoadImageList(display, names))
        return 1;
    Section clipart{"Clip art", "WMF", {}};
    for (size_t i = 0; i < names.size(); ++i)
        clipart.entries.push_back(
            {names[i], i < display.size() ? display[i] + " (" + names[i] + ")" : names[i]});
    Section mainPlaceholders{"Main image placeholders", "WMF", {}};
    for (const char* name : {"errorWMF", "missingWMF", "dirMissing", "dirEmpty", "folder"})
        mainPlaceholders.entries.push_back({name, name});
    Section backgrounds{"Background tiles", "GIF", {}, true};
    for (int n = 1; n <= 39; ++n)
        backgrounds.entries.push_back({"BACK" + std::to_string(n), "Background " + std::to_string(n)});
    Section backPlaceholders{"Background placeholders", "GIF", {}, true};
    for (const char* name : {"errorGIF", "missingGIF", "dirMisGIF", "dirEmptyGIF", "folderGIF"})
        backPlaceholders.entries.push_back({name, name});
    Section windows{"Window pictures", "GIF", {{"ScrnSettings", "ScrnSettings"}, {"textdemo", "textdemo"}}};
    const std::vector<Section> sections{clipart, mainPlaceholders, backgrounds, backPlaceholders, windows};

    // The top margin plus every section; the bottom margin is added when the sheet is made.
    int height = Margin;
    for (const Section& section : sections)
        height += SectionHeight(section);
    QImage sheet(2 * Margin + Columns * Cell, height + Margin, QImage::Format_RGB32);
    sheet.fill(QColor(236, 236, 236));
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont headingFont("Arial");
    headingFont.setPixelSize(26);
    headingFont.setBold(true);
    QFont captionFont("Arial");
    captionFont.setPixelSize(13);

    int top = Margin;
    for (const Section& section : sections) {
        painter.setFont(headingFont);
        painter.setPen(Qt::black);
        painter.drawText(QRect(Margin, top, Columns * Cell, Heading), Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromStdString(section.title));
        for (size_t i = 0; i < section.entries.size(); ++i) {
            const int x = Margin + static_cast<int>(i % Columns) * Cell;
            const int y = top + Heading + static_cast<int>(i / Columns) * (Cell + Caption);
            const QRect box(x + (Cell - Picture) / 2, y + (Cell - Picture) / 2, Picture, Picture);
            if (section.type == "WMF")
                DrawMetafile(painter, section.entries[i].name, box);
            else
                DrawGif(painter, section.entries[i].name, box, section.tiled);
            painter.setFont(captionFont);
            painter.setPen(Qt::black);
            // The caption starts 4 pixels above the cell's bottom edge, 6 pixels below the picture
            // box.
            painter.drawText(QRect(x, y + Cell - 4, Cell, Caption),
                             Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                             QString::fromStdString(section.entries[i].caption));
        }
        top += SectionHeight(section);
    }
    painter.end();
    // The path is converted from the local encoding, and the file's extension picks the image
    // format.
    if (!sheet.save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
