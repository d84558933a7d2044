#include "ui/FileListBox.h"

#include <QDirIterator>
#include <QKeyEvent>

namespace ui {

TFileListBox::TFileListBox(QWidget* parent) : QListView(parent), filter_(&model_)
{
    model_.setFilter(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot);
    model_.setNameFilterDisables(false);
    model_.setReadOnly(true);
    model_.setIconProvider(&icons_);
    setModel(&filter_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    setLayoutMode(QListView::Batched);
    connect(this, &QListView::clicked, this, &TFileListBox::UserSelected);
    connect(this, &TFileListBox::contentsChanged, this, &TFileListBox::SelectPendingFile);
    connect(&filter_, &QSortFilterProxyModel::rowsInserted, this, &TFileListBox::contentsChanged);
    connect(&filter_, &QSortFilterProxyModel::rowsRemoved, this, &TFileListBox::KeepRoot,
            Qt::QueuedConnection);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &TFileListBox::contentsChanged);
    connect(&filter_, &QSortFilterProxyModel::modelReset, this, &TFileListBox::contentsChanged);
    connect(&filter_, &QSortFilterProxyModel::layoutChanged, this, &TFileListBox::contentsChanged);
    keepInView_ = new TKeepInView(*this);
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
    pendingFile_.clear();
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

void TFileListBox::keyPressEvent(QKeyEvent* event)
{
    const QModelIndex before = currentIndex();
    QListView::keyPressEvent(event);
    if (currentIndex() != before)
        UserSelected();
}

void TFileListBox::UserSelected()
{
    pendingFile_.clear();
    if (!FileName().empty())
        emit fileClicked();
}

void TFileListBox::SelectFile(const std::string& file)
{
    pendingFile_ = QString::fromStdString(file);
    SelectPendingFile();
}

// A file handed in before the background reading has listed it is selected when it comes.
// A file handed in stays chosen until the user chooses: the background reading may list it
// later, and may drop and list again the rows of a folder it is still reading.
void TFileListBox::SelectPendingFile()
{
    if (pendingFile_.isEmpty())
        return;
    const QModelIndex index = filter_.mapFromSource(model_.index(pendingFile_));
    if (!index.isValid() || index.parent() != rootIndex() || index == currentIndex())
        return;
    setCurrentIndex(index);
    keepInView_->Follow();
}

std::string TFileListBox::FileName() const
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    if (!rootIndex().isValid() || selected.isEmpty() || selected.first().parent() != rootIndex())
        return pendingFile_.toStdString();
    return model_.filePath(filter_.mapToSource(selected.first())).toStdString();
}

int TFileListBox::Count() const
{
    const int listed = rootIndex().isValid() ? filter_.rowCount(rootIndex()) : 0;
    if (listed > 0 || directory_.isEmpty())
        return listed;
    // Not listed yet, or dropped for a moment while read again: the folder itself answers.
    QDirIterator entries(directory_, model_.nameFilters(), QDir::Files);
    return entries.hasNext() ? 1 : 0;
}

} // namespace ui
