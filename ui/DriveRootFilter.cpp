/*
 * Filters a file-system model so that, under the root's parent, only the root passes; every other
 * row passes unchanged.
 */
#include "ui/DriveRootFilter.h"

#include <QFileInfo>
#include <QFileSystemModel>

namespace ui {

TDriveRootFilter::TDriveRootFilter(QFileSystemModel* source, QObject* parent)
    : QSortFilterProxyModel(parent), source_(source)
{
    setSourceModel(source);
    setSortCaseSensitivity(Qt::CaseInsensitive);
    setRecursiveFilteringEnabled(false);
}

void TDriveRootFilter::SetRoot(const QString& root)
{
    root_ = root;
    // "/" has no parent, so the empty value lets every row pass; "/home/user" gives "/home".
    rootParent_ = root == "/" ? QString() : QFileInfo(root).path();
    invalidateRowsFilter();
}

bool TDriveRootFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    // Rows under any other parent pass without a test.
    if (rootParent_.isEmpty() || source_->filePath(sourceParent) != rootParent_)
        return true;
    return source_->filePath(source_->index(sourceRow, 0, sourceParent)) == root_;
}

} // namespace ui
