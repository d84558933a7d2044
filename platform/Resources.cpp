#include "platform/Resources.h"

#include <QDir>
#include <QResource>
#include <map>
#include <mutex>

namespace platform {

namespace {

// The entry of `folder` whose name equals `name` without regard to case; empty when none.
QString FindEntry(const QString& folder, const QString& name, QDir::Filters kind)
{
    for (const QString& entry : QDir(folder).entryList(kind | QDir::NoDotAndDotDot)) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return folder + '/' + entry;
    }
    return {};
}

// Compressed resources are expanded once and kept for the life of the process, so that every
// resource is handed out as a view that stays valid, as resource memory does.
std::string_view ExpandedData(const QResource& resource)
{
    static std::mutex mutex;
    static std::map<QString, QByteArray> expanded;
    const std::lock_guard lock(mutex);
    auto found = expanded.find(resource.absoluteFilePath());
    if (found == expanded.end())
        found = expanded.emplace(resource.absoluteFilePath(), resource.uncompressedData()).first;
    return {found->second.constData(), static_cast<size_t>(found->second.size())};
}

} // namespace

std::optional<std::string_view> FindResource(const std::string& name, const std::string& type)
{
    const QString typeFolder = FindEntry(QStringLiteral(":/res"), QString::fromStdString(type), QDir::Dirs);
    if (typeFolder.isEmpty())
        return std::nullopt;
    const QString path = FindEntry(typeFolder, QString::fromStdString(name), QDir::Files);
    if (path.isEmpty())
        return std::nullopt;
    const QResource resource(path);
    if (!resource.isValid())
        return std::nullopt;
    if (resource.compressionAlgorithm() != QResource::NoCompression)
        return ExpandedData(resource);
    return std::string_view(reinterpret_cast<const char*>(resource.data()),
                            static_cast<size_t>(resource.size()));
}

} // namespace platform
