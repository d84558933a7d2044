#include "ui/DirectoryListBox.h"

namespace ui {

TDirectoryListBox::TDirectoryListBox(QWidget* parent) : QTreeView(parent), filter_(&model_)
{
    model_.setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    model_.setReadOnly(true);
    setModel(&filter_);
    filter_.sort(0);
    setHeaderHidden(true);
    for (int column = 1; column < model_.columnCount(); ++column)
        hideColumn(column);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformRowHeights(true);
    setIndentation(12);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        if (current.isValid())
            emit directoryChanged(model_.filePath(filter_.mapToSource(current)));
    });
}

void TDirectoryListBox::SetRoot(const std::string& root)
{
    root_ = QString::fromStdString(root);
    filter_.SetRoot(root_);
    model_.setRootPath(root_);
    const QModelIndex rootIndex = model_.index(root_);
    setRootIndex(filter_.mapFromSource(rootIndex.parent()));
    SetDirectory(root);
}

void TDirectoryListBox::SetDirectory(const std::string& directory)
{
    const QModelIndex index = filter_.mapFromSource(model_.index(QString::fromStdString(directory)));
    if (!index.isValid())
        return;
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        expand(parent);
    expand(index);
    setCurrentIndex(index);
    scrollTo(index);
}

std::string TDirectoryListBox::Directory() const
{
    const QModelIndex current = currentIndex();
    const QString path = current.isValid() ? model_.filePath(filter_.mapToSource(current)) : root_;
    return path.toStdString();
}

} // namespace ui
