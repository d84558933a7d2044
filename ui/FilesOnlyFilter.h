#pragma once

#include <QSortFilterProxyModel>
#include <QString>

class QFileSystemModel;

namespace ui {

// Leaves only the files of one folder of a file-system model, which must also read folders:
// a model that read no folders would drop the shown folder itself from its parent and move
// every view of it.
class TFilesOnlyFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit TFilesOnlyFilter(QFileSystemModel* source, QObject* parent = nullptr);

    void SetFolder(const QString& folder);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QFileSystemModel* source_;
    QString folder_;
};

} // namespace ui
