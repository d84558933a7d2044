#pragma once

#include <QComboBox>
#include <string>

namespace ui {

// The drives of the drive table, each shown with the folder it stands for.
class TDriveComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TDriveComboBox(QWidget* parent = nullptr);

    // The host folder of the chosen drive.
    std::string Root() const;
    // Chooses the drive whose root is `root`; nothing when none has it.
    void SetRoot(const std::string& root);
};

} // namespace ui
