// Starts to the first painted main window, then quits. Built twice: as Kelda
// and as the floor, a bare QsciScintilla with the stock Java lexer.
#include <QApplication>
#include <QTimer>

#ifdef KELDA_PROBE
#include "app/kelda_app.h"
#include "editor/editor.h"
#else
#include <Qsci/qscilexerjava.h>
#include <Qsci/qsciscintilla.h>
#include <QMainWindow>
#endif

namespace {

// Quits once the watched widget has been painted.
class FirstPaint : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_seen = false;
};

} // namespace

int main(int argc, char **argv)
{
#ifdef KELDA_PROBE
    return kelda::keldaMain(argc, argv, [](kelda::KeldaApp &app) {
        QWidget *viewport = app.mainWindow().editor()->viewport();
        viewport->installEventFilter(new FirstPaint(viewport));
    });
#else
    QApplication app(argc, argv);
    QMainWindow window;
    auto *editor = new QsciScintilla(&window);
    editor->setLexer(new QsciLexerJava(editor));
    editor->setMarginLineNumbers(0, true);
    window.setCentralWidget(editor);
    window.resize(1274, 696);
    window.showMaximized();
    editor->viewport()->installEventFilter(new FirstPaint(editor));
    return app.exec();
#endif
}
