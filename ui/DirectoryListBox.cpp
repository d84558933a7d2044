/*
 * Shows a folder tree through TDriveRootFilter over a QFileSystemModel. SetRoot points the filter
 * and the model at a drive root and roots the view at the root's parent, where the filter leaves
 * the root as the only item. Mouse and key moves go through Choose, which records the folder and
 * emits directoryChanged. When the model drops rows, a queued KeepDirectory puts the choice back
 * on the recorded folder.
 */
#include "ui/DirectoryListBox.h"

#include <QFileInfo>

namespace ui {

// model_ is declared before filter_, so it is constructed when the filter sets it as its source.
TDirectoryListBox::TDirectoryListBox(QWidget* parent) : QTreeView(parent), filter_(&model_)
{
    model_.setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    model_.setReadOnly(true);
    model_.setIconProvider(&icons_);
    setModel(&filter_);
    // Sorts by the name column, case-insensitively as the filter is set up.
    filter_.sort(0);
    setHeaderHidden(true);
    // Only the name column stays visible.
    for (int column = 1; column < model_.columnCount(); ++column)
        hideColumn(column);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformRowHeights(true);
    setIndentation(12);
    // Queued, so KeepDirectory runs after the removal has finished and the view has moved its
    // current index.
    connect(&filter_, &QSortFilterProxyModel::rowsRemoved, this, &TDirectoryListBox::KeepDirectory,
            Qt::QueuedConnection);
    keepInView_ = new TKeepInView(*this);
}

void TDirectoryListBox::SetRoot(const std::string& root)
{
    root_ = QString::fromStdString(root);
    filter_.SetRoot(root_);
    model_.setRootPath(root_);
    // The view's root is the root's parent, so the drive root shows as the tree's single top item.
    setRootIndex(filter_.mapFromSource(model_.index(root_).parent()));
    SetDirectory(root);
}

void TDirectoryListBox::SetDirectory(const std::string& directory)
{
    const QModelIndex index = filter_.mapFromSource(model_.index(QString::fromStdString(directory)));
    // A folder the model or filter does not yield leaves the choice as it was.
    if (!index.isValid())
        return;
    directory_ = QString::fromStdString(directory);
    // Each ancestor is opened so the chosen row is visible.
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        expand(parent);
    expand(index);
    setCurrentIndex(index);
    keepInView_->Follow();
}

// Only the user's moves count: the model drops and adds rows of folders it is still reading, and
// the view's choice moves with them.
void TDirectoryListBox::mousePressEvent(QMouseEvent* event)
{
    QTreeView::mousePressEvent(event);
    Choose();
}

void TDirectoryListBox::keyPressEvent(QKeyEvent* event)
{
    QTreeView::keyPressEvent(event);
    Choose();
}

void TDirectoryListBox::Choose()
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return;
    const QString path = model_.filePath(filter_.mapToSource(current));
    // A press or key that leaves the current folder unchanged emits nothing.
    if (path == directory_)
        return;
    expand(current);
    directory_ = path;
    emit directoryChanged(directory_);
}

// The choice returns to the folder when a passing drop of rows moved it away.
void TDirectoryListBox::KeepDirectory()
{
    // Only a folder that still exists on disk is chosen again.
    if (QFileInfo(directory_).isDir())
        SetDirectory(directory_.toStdString());
}

std::string TDirectoryListBox::Directory() const
{
    // Before any choice the root stands for the directory.
    return (directory_.isEmpty() ? root_ : directory_).toStdString();
}

} // namespace ui
