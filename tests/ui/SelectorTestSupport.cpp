/*
 * Helpers for UI tests of the selector dialogs. They poll the event loop until a condition holds,
 * list and click entries of item views (waiting for the view to fill first), report captions drawn
 * smaller than their text, and press keys. Drives maps drive letters C: and D: onto temporary
 * folders through MIROVANE_DRIVES, writes files under C:, and returns their Windows-form paths.
 */
#include "tests/ui/SelectorTestSupport.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QThread>
#include <algorithm>

namespace uitest {

// The condition is checked before the timer, so one that already holds returns at once. Each
// further pass handles up to 10 ms of events and then sleeps 2 ms, so the timeout is overshot by
// at most about one pass.
bool WaitFor(const std::function<bool()>& done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

// Only column 0 of the root's direct children is read.
QStringList Names(const QAbstractItemView& view)
{
    QStringList names;
    const QAbstractItemModel* model = view.model();
    for (int row = 0; row < model->rowCount(view.rootIndex()); ++row)
        names << model->index(row, 0, view.rootIndex()).data().toString();
    return names;
}

namespace {

// Depth-first and pre-order: a row is matched before its children, and children are searched only
// when deep is set. A match inside top-level row 0 is therefore found before top-level row 1.
QModelIndex Find(const QAbstractItemModel& model, const QModelIndex& parent, const QString& name, bool deep)
{
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        if (index.data().toString() == name)
            return index;
        if (deep) {
            if (const QModelIndex found = Find(model, index, name, deep); found.isValid())
                return found;
        }
    }
    return {};
}

// For example "docs/a.txt" becomes C:\docs\a.txt; relative paths always land on drive C:.
std::string WindowsForm(const std::string& relative)
{
    std::string windows = "C:\\" + relative;
    std::replace(windows.begin(), windows.end(), '/', '\\');
    return windows;
}

} // namespace

bool ClickEntry(QAbstractItemView& view, const QString& name)
{
    // Only tree views are searched below the root; list views match direct children only.
    const bool deep = qobject_cast<QTreeView*>(&view) != nullptr;
    QModelIndex index;
    if (!WaitFor([&] {
            index = Find(*view.model(), view.rootIndex(), name, deep);
            // A valid visual rect means the entry has been laid out, not merely added to the
            // model.
            return index.isValid() && view.visualRect(index).isValid();
        }))
        return false;
    // The entry is scrolled into view before the rect is read again, so the click point falls
    // inside the viewport.
    view.scrollTo(index);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(index).center());
    return true;
}

std::string ClippedCaptions(QComboBox& box)
{
    QStringList clipped;
    // The selection is restored afterwards; each setCurrentIndex in the loop can emit
    // currentIndexChanged to any connected code.
    const int current = box.currentIndex();
    for (int i = 0; i < box.count(); ++i) {
        box.setCurrentIndex(i);
        QStyleOptionComboBox option;
        option.initFrom(&box);
        option.editable = box.isEditable();
        option.frame = box.hasFrame();
        option.currentText = box.itemText(i);
        // The style's edit-field rect is the space the current entry is drawn in; an entry is
        // clipped when its text advance is wider than that field.
        const QRect field =
            box.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &box);
        if (box.fontMetrics().horizontalAdvance(box.itemText(i)) > field.width())
            clipped << box.itemText(i);
    }
    box.setCurrentIndex(current);
    return clipped.join('|').toStdString();
}

std::string ClippedControls(QWidget& window)
{
    QStringList clipped;
    const auto check = [&](QWidget* control, bool wraps) {
        if (!control->isVisible())
            return;
        const QSize needed = control->sizeHint();
        // A wrapping label is checked only against the height it needs at its current width; other
        // controls need both the width and height of their size hint.
        const bool fits = wraps ? control->height() >= control->heightForWidth(control->width())
                                : control->width() >= needed.width() && control->height() >= needed.height();
        if (!fits)
            clipped << control->objectName();
    };
    // Names are listed buttons first, then labels, in findChildren order.
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
        check(button, false);
    for (QLabel* label : window.findChildren<QLabel*>())
        check(label, label->wordWrap());
    return clipped.join('|').toStdString();
}

void PressKey(QWidget& widget, int key, int times)
{
    for (int i = 0; i < times; ++i)
        QTest::keyClick(&widget, static_cast<Qt::Key>(key));
}

// MIROVANE_DRIVES is set to "C=<temp>/c;D=<temp>/d" for this object's lifetime. The initializer
// reads dir_, which works because dir_ is declared, and so constructed, before drives_.
Drives::Drives() : drives_("MIROVANE_DRIVES", "C=" + (dir_ / "c").string() + ";D=" + (dir_ / "d").string())
{
    std::filesystem::create_directories(c());
    std::filesystem::create_directories(d());
}

std::string Drives::Write(const std::string& relative, const std::string& bytes) const
{
    dir_.write("c/" + relative, bytes);
    return WindowsForm(relative);
}

std::string Drives::Folder(const std::string& relative) const
{
    // create_directories succeeds when the folder already exists, so the same folder can be asked
    // for twice.
    std::filesystem::create_directories(c() / relative);
    return WindowsForm(relative);
}

} // namespace uitest
