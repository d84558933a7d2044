#include "ui/FileListBox.h"

namespace ui {

TFileListBox::TFileListBox(QWidget* parent) : QListView(parent), filter_(&model_)
{
    model_.setFilter(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot);
    model_.setNameFilterDisables(false);
    model_.setReadOnly(true);
    setModel(&filter_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    setLayoutMode(QListView::Batched);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (!selectingInCode_ && !FileName().empty())
            emit fileClicked();
    });
    connect(&filter_, &QSortFilterProxyModel::rowsInserted, this, &TFileListBox::contentsChanged);
    connect(&filter_, &QSortFilterProxyModel::rowsRemoved, this, &TFileListBox::KeepRoot,
            Qt::QueuedConnection);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &TFileListBox::contentsChanged);
    connect(&filter_, &QSortFilterProxyModel::modelReset, this, &TFileListBox::contentsChanged);
    connect(&filter_, &QSortFilterProxyModel::layoutChanged, this, &TFileListBox::contentsChanged);
}

void TFileListBox::SetMask(const std::string& mask)
{
    QStringList masks;
    for (const QString& part : QString::fromStdString(mask).split(';', Qt::SkipEmptyParts))
        masks << part.trimmed();
    model_.setNameFilters(masks);
    emit contentsChanged();
}

void TFileListBox::SetDirectory(const std::string& directory)
{
    const QString path = QString::fromStdString(directory);
    if (path == directory_)
        return;
    if (!directory_.isEmpty())
        watcher_.removePath(directory_);
    directory_ = path;
    watcher_.addPath(path);
    filter_.SetFolder(path);
    model_.setRootPath(path);
    setRootIndex(filter_.mapFromSource(model_.index(path)));
    emit contentsChanged();
}

// A view whose root row goes moves up to the parent; the model drops and adds rows of a folder
// it is still reading, so the list returns to its folder while that exists.
void TFileListBox::KeepRoot()
{
    const QModelIndex root = filter_.mapFromSource(model_.index(directory_));
    if (root.isValid() && root != rootIndex())
        setRootIndex(root);
    emit contentsChanged();
}

void TFileListBox::SelectFile(const std::string& file)
{
    const QModelIndex index = filter_.mapFromSource(model_.index(QString::fromStdString(file)));
    if (!index.isValid() || index.parent() != rootIndex())
        return;
    selectingInCode_ = true;
    setCurrentIndex(index);
    selectingInCode_ = false;
    scrollTo(index);
}

std::string TFileListBox::FileName() const
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    if (!rootIndex().isValid() || selected.isEmpty() || selected.first().parent() != rootIndex())
        return {};
    return model_.filePath(filter_.mapToSource(selected.first())).toStdString();
}

int TFileListBox::Count() const
{
    // A directory that vanished leaves the view at the model's top, which holds no file of it.
    return rootIndex().isValid() ? filter_.rowCount(rootIndex()) : 0;
}

} // namespace ui
