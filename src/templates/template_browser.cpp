#include "templates/template_browser.h"

#include "templates/rules/project_templates.h"
#include "editor/editor.h"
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
    setWindowTitle(templateBrowserTexts::caption);
    resize(1000, 700);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("Panel1"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(6, 4, 6, 4);
    auto *label = new QLabel(templateBrowserTexts::filterLabel, bar);
    label->setObjectName(QStringLiteral("Label1"));
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    m_filterField = new QLineEdit(bar);
    m_filterField->setObjectName(QStringLiteral("Edit1"));
    m_filterField->setMinimumWidth(320);
    label->setBuddy(m_filterField);
    m_useButton = new QPushButton(templateBrowserTexts::useButton, bar);
    m_useButton->setObjectName(QStringLiteral("Button1"));
    // Enter in the filter field must not insert a program by surprise.
    m_useButton->setAutoDefault(false);
    row->addWidget(label);
    row->addWidget(m_filterField);
    row->addWidget(m_useButton);
    row->addStretch(1);
    column->addWidget(bar);

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("Splitter1"));
    m_splitter->setChildrenCollapsible(false);
    m_templateList = new QListWidget(m_splitter);
    m_templateList->setObjectName(QStringLiteral("ListBox1"));
    m_templateList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_splitter->addWidget(m_templateList);
    column->addWidget(m_splitter, 1);

    connect(m_filterField, &QLineEdit::textChanged, this, &TemplateBrowser::filterTitles);
    connect(m_templateList, &QListWidget::itemClicked, this, &TemplateBrowser::previewChosenTitle);
    // Choosing a row with the keys previews it as a click does. The list
    // taking focus makes a row current without selecting it: no preview.
    connect(m_templateList, &QListWidget::itemSelectionChanged, this, &TemplateBrowser::previewChosenTitle);
    connect(m_useButton, &QPushButton::clicked, this, &TemplateBrowser::useTemplate);

    loadTitles();
}

Editor &TemplateBrowser::preview()
{
    if (!m_preview) {
        m_preview = new Editor(m_ws.profile, m_splitter);
        m_preview->setObjectName(QStringLiteral("SynEdit1"));
        m_preview->setReadOnly(true);
        m_preview->setFontPointSize(kPreviewPointSize);
        m_splitter->addWidget(m_preview);
        m_splitter->setStretchFactor(0, 1);
        m_splitter->setStretchFactor(1, 2);
        // Wide enough for the longest title.
        m_splitter->setSizes({m_templateList->sizeHintForColumn(0) + 24, 800});
    }
    return *m_preview;
}

void TemplateBrowser::loadTitles()
{
    for (int slot = 1; slot <= str_count; ++slot)
        m_fullList.append(str_item[slot]);
    showTitles(m_fullList);
}

void TemplateBrowser::setVisible(bool visible)
{
    if (visible) {
        preview();
        setWindowState(windowState() | Qt::WindowMaximized);
    }
    QDialog::setVisible(visible);
}

void TemplateBrowser::showTitles(const QStringList &titles)
{
    // Refilling the list is no click: the preview stays.
    const QSignalBlocker blocker(m_templateList);
    m_templateList->clear();
    m_templateList->addItems(titles);
}

void TemplateBrowser::filterTitles()
{
    const QString filter = m_filterField->text();
    m_filteredList = filter.isEmpty() ? QStringList() : titlesMatching(m_fullList, filter);
    showTitles(filter.isEmpty() ? m_fullList : m_filteredList);
}

void TemplateBrowser::previewChosenTitle()
{
    QList<QByteArray> program;
    const QListWidgetItem *item = m_templateList->currentItem();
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
void TemplateBrowser::useTemplate()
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
