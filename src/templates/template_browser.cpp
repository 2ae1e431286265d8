#include "templates/template_browser.h"

#include "templates/rules/project_templates.h"
#include "workspace/editor.h"
#include "workspace/workspace.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QVBoxLayout>

namespace kelda {

namespace {

constexpr qreal kPreviewPointSize = 16.0 * 72.0 / 96.0; // 16 pixels at 96 dpi

} // namespace

TemplateBrowser::TemplateBrowser(Workspace &ws, QWidget *parent) : QDialog(parent), m_ws(ws)
{
    setObjectName(QStringLiteral("Form7"));
    setWindowTitle(form7Texts::caption);
    resize(1000, 700);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("Panel1"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(6, 4, 6, 4);
    auto *label = new QLabel(form7Texts::filterLabel, bar);
    label->setObjectName(QStringLiteral("Label1"));
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    m_edit1 = new QLineEdit(bar);
    m_edit1->setObjectName(QStringLiteral("Edit1"));
    m_edit1->setMinimumWidth(320);
    label->setBuddy(m_edit1);
    m_button1 = new QPushButton(form7Texts::useButton, bar);
    m_button1->setObjectName(QStringLiteral("Button1"));
    // Enter in the filter field must not insert a program by surprise.
    m_button1->setAutoDefault(false);
    row->addWidget(label);
    row->addWidget(m_edit1);
    row->addWidget(m_button1);
    row->addStretch(1);
    column->addWidget(bar);

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("Splitter1"));
    m_splitter->setChildrenCollapsible(false);
    m_listBox1 = new QListWidget(m_splitter);
    m_listBox1->setObjectName(QStringLiteral("ListBox1"));
    m_listBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    m_splitter->addWidget(m_listBox1);
    column->addWidget(m_splitter, 1);

    connect(m_edit1, &QLineEdit::textChanged, this, &TemplateBrowser::Edit1Change);
    connect(m_listBox1, &QListWidget::itemClicked, this, &TemplateBrowser::ListBox1Click);
    // Choosing a row with the keys previews it as a click does. The list
    // taking focus makes a row current without selecting it: no preview.
    connect(m_listBox1, &QListWidget::itemSelectionChanged, this, &TemplateBrowser::ListBox1Click);
    connect(m_button1, &QPushButton::clicked, this, &TemplateBrowser::Button1Click);

    FormCreate();
}

Editor &TemplateBrowser::preview()
{
    if (!m_synEdit1) {
        m_synEdit1 = new Editor(m_ws.profile, m_splitter);
        m_synEdit1->setObjectName(QStringLiteral("SynEdit1"));
        m_synEdit1->setReadOnly(true);
        m_synEdit1->setFontPointSize(kPreviewPointSize);
        m_splitter->addWidget(m_synEdit1);
        m_splitter->setStretchFactor(0, 1);
        m_splitter->setStretchFactor(1, 2);
        // Wide enough for the longest title.
        m_splitter->setSizes({m_listBox1->sizeHintForColumn(0) + 24, 800});
    }
    return *m_synEdit1;
}

void TemplateBrowser::FormCreate()
{
    for (int slot = 1; slot <= str_count; ++slot)
        m_fullList.append(str_item[slot]);
    LSL(m_fullList);
}

void TemplateBrowser::setVisible(bool visible)
{
    if (visible) {
        preview();
        setWindowState(windowState() | Qt::WindowMaximized);
    }
    QDialog::setVisible(visible);
}

void TemplateBrowser::LSL(const QStringList &list)
{
    // Refilling the list is no click: the preview stays.
    const QSignalBlocker blocker(m_listBox1);
    m_listBox1->clear();
    m_listBox1->addItems(list);
}

void TemplateBrowser::Edit1Change()
{
    const QString filter = m_edit1->text();
    m_filteredList = filter.isEmpty() ? QStringList() : titlesMatching(m_fullList, filter);
    LSL(filter.isEmpty() ? m_fullList : m_filteredList);
}

void TemplateBrowser::ListBox1Click()
{
    QList<QByteArray> program;
    const QListWidgetItem *item = m_listBox1->currentItem();
    if (item && item->isSelected()) {
        const QString title = item->text();
        for (int slot = 1; slot <= str_count; ++slot) {
            if (title == str_item[slot])
                program += projectTemplateBody(slot);
        }
    }
    // A preview is never edited: no undo history and no change marks.
    preview().showReadOnly(program);
}

// The previewed program goes after the main editor's last line, as one undo
// step; an empty preview adds nothing.
void TemplateBrowser::Button1Click()
{
    const QList<QByteArray> lines = preview().lines();
    if (!lines.isEmpty()) {
        Editor &main = *m_ws.editor;
        Editor::EditGroup group(main);
        for (const QByteArray &line : lines)
            main.appendLine(line);
    }
    close();
}

} // namespace kelda
