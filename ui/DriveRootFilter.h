#pragma once

#include <QSortFilterProxyModel>
#include <QString>

class QFileSystemModel;

namespace ui {

// Narrows a file-system model to one drive: among the entries beside the drive's root folder only
// the root itself passes, so that a tree of the root's parent shows the root as its one item.
class TDriveRootFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit TDriveRootFilter(QFileSystemModel* source, QObject* parent = nullptr);

    void SetRoot(const QString& root);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QFileSystemModel* source_;
    QString root_;
    QString rootParent_;
};

} // namespace ui
