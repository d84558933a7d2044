#include "ui/FileListBox.h"

namespace ui {

TFileListBox::TFileListBox(QWidget* parent) : QListView(parent)
{
    model_.setFilter(QDir::Files);
    model_.setNameFilterDisables(false);
    model_.setReadOnly(true);
    setModel(&model_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    setLayoutMode(QListView::Batched);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (!selectingInCode_ && !FileName().empty())
            emit fileClicked();
    });
    for (auto signal : {&QFileSystemModel::rowsInserted, &QFileSystemModel::rowsRemoved})
        connect(&model_, signal, this, &TFileListBox::contentsChanged);
    connect(&model_, &QFileSystemModel::modelReset, this, &TFileListBox::contentsChanged);
    connect(&model_, &QFileSystemModel::layoutChanged, this, &TFileListBox::contentsChanged);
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
    directory_ = path;
    model_.setRootPath(path);
    setRootIndex(model_.index(path));
    emit contentsChanged();
}

void TFileListBox::SelectFile(const std::string& file)
{
    const QModelIndex index = model_.index(QString::fromStdString(file));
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
    return model_.filePath(selected.first()).toStdString();
}

int TFileListBox::Count() const
{
    // A directory that vanished leaves the view at the model's top, which holds no file of it.
    return rootIndex().isValid() ? model_.rowCount(rootIndex()) : 0;
}

} // namespace ui
