/*
 * Looks up a style by its exact name in a fixed table of named style sheets. On a match it sets
 * the Fusion base style, installs that sheet for the whole application and answers true. Otherwise
 * it answers false and changes nothing. The table holds one entry.
 */
#include "ui/main/Style.h"

#include <QApplication>
#include <QStyleFactory>

#include <array>

namespace zelvan {

namespace {

// Pairs the name a caller asks for with the style sheet text installed for it.
struct NamedStyle {
    const char* name;
    const char* sheet;
};

// A purple look: dark violet frames, light lilac surfaces.
constexpr const char* Amethyst = R"(
QMainWindow, QDialog { background: #f3eef8; }
QWidget#Panel1 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #e8def3); }
QWidget#Panel2, QWidget#Panel3 { background: #e2d5f0; }
QWidget#Panel5 { background: #3c1f5c; }
QWidget#kayanyazi { color: #ffffff; }
QTabWidget::pane { border: 1px solid #7a4fa8; background: #ffffff; }
QPushButton, QToolButton {
  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #8e63b8, stop:1 #5e3489);
  color: white; border: 1px solid #4a2670; border-radius: 4px; padding: 4px 12px;
}
QPushButton:hover, QToolButton:hover { background: #9b72c4; }
QPushButton:disabled, QToolButton:disabled { background: #b9a6cc; color: #eeeeee; }
QLineEdit, QPlainTextEdit, QTextEdit {
  background: white; border: 1px solid #8e63b8; border-radius: 3px; padding: 3px; color: #1c1028;
  selection-background-color: #7a4fa8;
}
QCheckBox { color: #1c1028; }
QMenu { background: #f7f2fb; border: 1px solid #7a4fa8; }
QMenu::item:selected { background: #7a4fa8; color: white; }
QProgressBar { border: 1px solid #7a4fa8; border-radius: 3px; text-align: center; background: white; }
QProgressBar::chunk { background: #7a4fa8; }
)";

// Adding a look means adding an entry here and raising the count.
constexpr std::array<NamedStyle, 1> Styles{{{"Amethyst Kamri", Amethyst}}};

} // namespace

bool applyStyle(QApplication& app, const QString& name)
{
    for (const NamedStyle& style : Styles) {
        // The match is exact and case-sensitive, so only the name as written selects the style.
        if (name == QString::fromUtf8(style.name)) {
            // The base style is set before the sheet so the sheet's rules draw over the same base.
            app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
            app.setStyleSheet(QString::fromUtf8(style.sheet));
            return true;
        }
    }
    // No match: neither the base style nor the sheet has been touched.
    return false;
}

} // namespace zelvan
