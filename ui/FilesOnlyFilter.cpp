/*
 * Passes every row whose parent is not the chosen folder, keeping that folder and its ancestors
 * for views rooted there; inside the folder it passes only non-directory entries, and SetFolder
 * re-runs the filter.
 */
#include "ui/FilesOnlyFilter.h"

#include <QFileSystemModel>

namespace ui {

TFilesOnlyFilter::TFilesOnlyFilter(QFileSystemModel* source, QObject* parent)
    : QSortFilterProxyModel(parent), source_(source)
{
    setSourceModel(source);
}

void TFilesOnlyFilter::SetFolder(const QString& folder)
{
    folder_ = folder;
    invalidateRowsFilter();
}

bool TFilesOnlyFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    if (source_->filePath(sourceParent) != folder_)
        return true;
    return !source_->isDir(source_->index(sourceRow, 0, sourceParent));
}

} // namespace ui
