/*
 * Keeps the codes copied in this session, newest first, and shows them in a two-column list, code
 * and decoded text. add updates the deque and refills the list only while it is visible; open
 * always refills before showing. fill adds rows in deque order, so a row's index is its code's
 * index, which the activation handler uses to find the chosen code.
 */
#include "ui/Verlauf.h"

#include "composition/BannerCode.h"
#include "ui/FieldText.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ui {

namespace {

// On one line, as a row can show it.
QString oneLine(QString text) { return text.replace(QChar::ParagraphSeparator, u' '); }

} // namespace

Verlauf::Verlauf(QWidget *parent)
    : QDialog(parent)
    , m_list(new QTreeWidget(this))
{
    setObjectName(u"Verlauf"_s);
    setWindowTitle(u"Verlauf"_s);
    m_list->setObjectName(u"VerlaufListe"_s);
    m_list->setColumnCount(2);
    m_list->setHeaderLabels({u"Bannercode"_s, u"Text"_s});
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setAccessibleName(u"Kopierte Bannercodes"_s);
    m_list->header()->setSectionResizeMode(QHeaderView::Stretch);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    resize(520, 300);
    // Enter and a double-click both activate a row.
    connect(m_list, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        // An item not in the list gives -1, which turns into a huge size and fails the check
        // below.
        const std::size_t row = std::size_t(m_list->indexOfTopLevelItem(item));
        if (row >= m_codes.size())
            return;
        // A copy, so the signal does not pass a reference into m_codes, which a slot calling add
        // could change.
        const std::string code = m_codes[row];
        accept();
        emit chosen(code);
    });
}

void Verlauf::add(const std::string &code)
{
    // Only the newest is compared: copying A, B, then A again keeps A, B, A.
    if (!m_codes.empty() && m_codes.front() == code)
        return;
    m_codes.push_front(code);
    if (m_codes.size() > kMaxCodes)
        m_codes.pop_back();
    // A hidden list is rebuilt by open instead.
    if (isVisible())
        fill();
}

void Verlauf::open()
{
    fill();
    QDialog::open();
    m_list->setFocus();
}

void Verlauf::fill()
{
    m_list->clear();
    for (const std::string &code : m_codes) {
        auto *item = new QTreeWidgetItem(
            m_list, {oneLine(toFieldText(code)), oneLine(toFieldText(composition::decodeBannerCode(code)))});
        item->setToolTip(0, item->text(0));
        item->setToolTip(1, item->text(1));
    }
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
}

} // namespace ui
