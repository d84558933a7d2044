#pragma once

#include <QComboBox>
#include <string>

namespace ui {

// The file-type choices of a file list: descriptions shown, masks kept.
class TFilterComboBox : public QComboBox {
    Q_OBJECT
public:
    // `filter` holds pairs of description and mask separated by vertical bars:
    // "Bitmaps (*.bmp)|*.bmp|All files (*.*)|*.*".
    explicit TFilterComboBox(const std::string& filter, QWidget* parent = nullptr);

    std::string Mask() const;
    // Never narrower than its longest description, so that every one is read whole.
    QSize minimumSizeHint() const override;

signals:
    // The user chose another file type.
    void maskChanged(const QString& mask);
};

} // namespace ui
