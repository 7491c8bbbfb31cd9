/*
 * Two dialogs edit the user's own days: a list that works on a copy of the days read from the
 * file, and a form for one day that the list opens modally to add or change a day. The form reads
 * its controls into an OwnDayForm of texts. ReadOwnDayForm turns that form into an OwnDay or into
 * the reason it gives none, and Check shows the reason and keeps 确定 disabled until there is none.
 * Switching calendar converts the typed fields with SwitchOwnDayForm and refills the month and day
 * lists. The list shows OwnDayRows of m_days, with each row's index in m_days stored as its item
 * data, and writes the file only on 确定 and only when m_days differs from what was read.
 */
#include "own_days_dlg.h"

#include "calendar_engine.h"
#include "msg_map.h"
#include "own_days_edit.h"
#include "text.h"

#include <algorithm>
#include <iterator>

namespace {

// The characters a name may have in the edit: more than any line needs.
constexpr int kMaxNameLength = 60;
constexpr int kMaxYearLength = 4;

} // namespace

// ---- The form ------------------------------------------------------------------

COwnDayFormDlg::COwnDayFormDlg(CWnd* pParent, const OwnDay* day, DayDate today)
    : CScaledDialog(IDD, pParent, kClientWidth, kClientHeight), m_bNew(day == nullptr)
{
    // An existing day is copied whole, its nLine included, and OnOK carries that nLine over to the
    // edited day.
    if (day) {
        m_day = *day;
        return;
    }
    // Today's lunar date; outside the lunar table its fields are 0.
    LunarDate lunar;
    lunar.nYear = today.nYear;
    lunar.nMonth = today.nMonth;
    lunar.nDay = today.nDay;
    SolarToLunar(lunar);
    m_day.calendar = OwnCalendar::Lunar;
    // A zero field, from a date outside the lunar table, falls back to 1, so the form never opens
    // on month or day 0.
    m_day.nMonth = lunar.nMonth != 0 ? lunar.nMonth : 1;
    m_day.nDay = lunar.nDay != 0 ? lunar.nDay : 1;
    m_day.bLeap = lunar.bLeap;
}

// clang-format off
BEGIN_MSG_MAP(COwnDayFormDlg, CScaledDialog)
    ON_BN_CLICKED(IDC_OWN_DAY_LUNAR, OnCalendar)                     // void ()
    ON_BN_CLICKED(IDC_OWN_DAY_SOLAR, OnCalendar)                     // void ()
    ON_BN_CLICKED(IDC_OWN_DAY_LEAP, Check)                           // void ()
    ON_CBN_SELCHANGE(IDC_OWN_DAY_MONTH, OnMonthPicked)               // void ()
    ON_CONTROL(CBN_EDITCHANGE, IDC_OWN_DAY_MONTH, Check)             // void ()
    ON_CBN_SELCHANGE(IDC_OWN_DAY_DAY, OnDayPicked)                   // void ()
    ON_CONTROL(CBN_EDITCHANGE, IDC_OWN_DAY_DAY, Check)               // void ()
    ON_EN_CHANGE(IDC_OWN_DAY_NAME, Check)                            // void ()
    ON_EN_CHANGE(IDC_OWN_DAY_YEAR, Check)                            // void ()
END_MSG_MAP()
// clang-format on

void COwnDayFormDlg::DoDataExchange(CDataExchange* pDX)
{
    CScaledDialog::DoDataExchange(pDX);
    // Binds the combo members to their controls, which ReadFields and ShowFields act on.
    DDX_Control(pDX, IDC_OWN_DAY_MONTH, m_cbMonth);
    DDX_Control(pDX, IDC_OWN_DAY_DAY, m_cbDay);
}

BOOL COwnDayFormDlg::OnInitDialog()
{
    CScaledDialog::OnInitDialog();
    SetWindowText(m_bNew ? "添加纪念日" : "修改纪念日");
    ::SendMessageW(GetDlgItem(IDC_OWN_DAY_NAME), EM_LIMITTEXT, kMaxNameLength, 0);
    ::SendMessageW(GetDlgItem(IDC_OWN_DAY_YEAR), EM_LIMITTEXT, kMaxYearLength, 0);
    // The other calendar, so that ShowFields fills the lists.
    m_calendar = m_day.calendar == OwnCalendar::Lunar ? OwnCalendar::Gregorian : OwnCalendar::Lunar;
    ShowFields(OwnDayFormOf(m_day));
    // Check runs at once, so the opening day's fault, if any, and the state of 确定 show before the
    // user types anything.
    Check();
    // The first field, the calendar, takes the focus.
    return TRUE;
}

OwnDayForm COwnDayFormDlg::ReadFields() const
{
    OwnDayForm form;
    form.calendar =
        IsDlgButtonChecked(IDC_OWN_DAY_SOLAR) ? OwnCalendar::Gregorian : OwnCalendar::Lunar;
    // The combos' edit text is read, not their selection, so a typed month or day counts the same
    // as a picked one.
    form.month = m_cbMonth.GetWindowText();
    form.bLeap = IsDlgButtonChecked(IDC_OWN_DAY_LEAP) == BST_CHECKED;
    form.day = m_cbDay.GetWindowText();
    // As typed, every character kept: one GBK cannot hold is refused, not a '?'.
    form.bNameFitsGbk =
        win32::GbkFromUtf8(win32::GetTextUtf8(GetDlgItem(IDC_OWN_DAY_NAME)), form.name);
    // The start year stays text here; ReadOwnDayForm decides whether it is a valid year.
    form.startYear = win32::GetText(GetDlgItem(IDC_OWN_DAY_YEAR));
    return form;
}

void COwnDayFormDlg::ShowFields(const OwnDayForm& form)
{
    const bool lunar = form.calendar == OwnCalendar::Lunar;
    CheckRadioButton(IDC_OWN_DAY_LUNAR, IDC_OWN_DAY_SOLAR,
                     lunar ? IDC_OWN_DAY_LUNAR : IDC_OWN_DAY_SOLAR);
    // The lists are rebuilt only when the calendar changes, and m_calendar records which
    // calendar's items they now hold.
    if (form.calendar != m_calendar) {
        m_calendar = form.calendar;
        m_cbMonth.ResetContent();
        for (const std::string& item : OwnDayMonthItems(m_calendar))
            m_cbMonth.AddString(item);
        m_cbDay.ResetContent();
        for (const std::string& item : OwnDayDayItems(m_calendar))
            m_cbDay.AddString(item);
    }
    // An item is selected, so that the list opens on it; anything else is
    // the text as typed.
    for (auto [combo, text] :
         {std::pair{&m_cbMonth, &form.month}, std::pair{&m_cbDay, &form.day}}) {
        // Searching from -1 covers the whole list. On CB_ERR, SetCurSel clears the selection and
        // the text is then written in as typed, so a day the list lacks still shows.
        const int item = combo->FindStringExact(-1, *text);
        combo->SetCurSel(item);
        if (item == CB_ERR)
            combo->SetWindowText(*text);
    }
    const HWND hLeap = GetDlgItem(IDC_OWN_DAY_LEAP);
    ::SendMessageW(hLeap, BM_SETCHECK, lunar && form.bLeap ? BST_CHECKED : BST_UNCHECKED, 0);
    ::EnableWindow(hLeap, lunar);
    win32::SetText(GetDlgItem(IDC_OWN_DAY_NAME), form.name);
    win32::SetText(GetDlgItem(IDC_OWN_DAY_YEAR), form.startYear);
}

void COwnDayFormDlg::OnCalendar()
{
    OwnDayForm form = ReadFields();
    const OwnCalendar chosen = form.calendar;
    // Both radio buttons send this notice; a click on the calendar already shown changes nothing.
    if (chosen == m_calendar)
        return;
    // ReadFields gave the newly checked calendar, but the month and day texts are still items of
    // the old calendar's lists. The form is therefore marked with the old calendar before
    // SwitchOwnDayForm converts it to the chosen one.
    form.calendar = m_calendar; // what the lists hold now
    ShowFields(SwitchOwnDayForm(form, chosen));
    Check();
}

// The list's choice is the combo's text only after this notice: take it now.
void COwnDayFormDlg::OnMonthPicked()
{
    m_cbMonth.SetWindowText(m_cbMonth.GetLBText(m_cbMonth.GetCurSel()));
    Check();
}

void COwnDayFormDlg::OnDayPicked()
{
    m_cbDay.SetWindowText(m_cbDay.GetLBText(m_cbDay.GetCurSel()));
    // Check runs after the text is written, so the fault and 确定 follow the picked day.
    Check();
}

void COwnDayFormDlg::Check()
{
    OwnDay day;
    const OwnDayForm form = ReadFields();
    // The parsed day is thrown away; only the fault text is used here, and an empty one enables
    // 确定.
    const std::string fault = ReadOwnDayForm(form, day);
    win32::SetText(GetDlgItem(IDC_OWN_DAY_FAULT), fault);
    // A lunar day's start year is lunar: say which Gregorian date it means.
    win32::SetText(GetDlgItem(IDC_OWN_DAY_YEAR_HINT), OwnDayStartYearHint(form));
    ::EnableWindow(GetDlgItem(IDOK), fault.empty());
}

void COwnDayFormDlg::OnOK()
{
    // Enter reaches here too, also while 确定 is disabled.
    OwnDay day;
    // The fields are parsed again rather than relying on the state of 确定. On a fault, Check
    // refreshes the message and a beep is the only other response.
    if (!ReadOwnDayForm(ReadFields(), day).empty()) {
        Check();
        ::MessageBeep(MB_ICONWARNING);
        return;
    }
    // The parsed day has no line of its own. It keeps the line of the day it replaces, and a new
    // day keeps whatever the default m_day held.
    day.nLine = m_day.nLine;
    m_day = day;
    EndDialog(IDOK);
}

// ---- The list ------------------------------------------------------------------

COwnDaysDlg::COwnDaysDlg(CWnd* pParent, DayDate today)
    : CScaledDialog(IDD, pParent, kClientWidth, kClientHeight), m_today(today)
{}

// clang-format off
BEGIN_MSG_MAP(COwnDaysDlg, CScaledDialog)
    ON_BN_CLICKED(IDC_OWN_DAYS_ADD, OnAdd)                   // void ()
    ON_BN_CLICKED(IDC_OWN_DAYS_EDIT, OnEdit)                 // void ()
    ON_BN_CLICKED(IDC_OWN_DAYS_DELETE, OnDelete)             // void ()
    ON_MESSAGE(WM_NOTIFY, OnNotify)                          // LRESULT (WPARAM, LPARAM)
END_MSG_MAP()
// clang-format on

void COwnDaysDlg::DoDataExchange(CDataExchange* pDX)
{
    CScaledDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_OWN_DAYS_LIST, m_list);
}

BOOL COwnDaysDlg::OnInitDialog()
{
    CScaledDialog::OnInitDialog();
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    const char* const headings[] = {"名称", "日期", "起始年", "下一次", "还有"};
    // Adding a heading without a width, or a width without a heading, fails to compile.
    static_assert(std::size(headings) == std::size(kColumnWidths));
    for (std::size_t i = 0; i < std::size(headings); ++i)
        m_list.InsertColumn(static_cast<int>(i), headings[i], m_scale(kColumnWidths[i]));

    // m_file keeps the days as read, for the comparison in OnOK and for SaveOwnDays; only m_days
    // is changed by the buttons.
    m_file = ReadOwnDaysForEdit();
    m_days = m_file.days;
    const std::wstring path = win32::WidenUtf8(m_file.path);
    // A missing file counts as readable, so days can be added to a file that does not exist yet.
    const bool readable = m_file.result == FileRead::Read || m_file.result == FileRead::Missing;
    // A file that cannot be read is not written over: nothing may be added to it.
    win32::SetText(GetDlgItem(IDC_OWN_DAYS_FILE),
                   readable
                       ? win32::Widen("保存到：") + path
                       : win32::Widen("未能读取 ") + path + win32::Widen("：") + m_file.reason);
    ::EnableWindow(GetDlgItem(IDC_OWN_DAYS_ADD), readable);
    ::EnableWindow(GetDlgItem(IDOK), readable);

    const std::vector<OwnDayRow> rows = OwnDayRows(m_days, m_today);
    // The row that comes first is selected. With no days, index 0 matches no row and nothing is
    // selected.
    FillList(rows.empty() ? 0 : rows.front().nIndex);
    // The first tab stop, the list, takes the focus.
    return TRUE;
}

void COwnDaysDlg::FillList(std::size_t index)
{
    m_list.DeleteAllItems();
    // The rows are rebuilt from m_days each time, in OwnDayRows' order, so a row's position
    // differs from its index in m_days; each item keeps that index as its data.
    const std::vector<OwnDayRow> rows = OwnDayRows(m_days, m_today);
    int selected = -1;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const OwnDayRow& row = rows[r];
        const int item =
            m_list.InsertItem(static_cast<int>(r), row.name, static_cast<LPARAM>(row.nIndex));
        m_list.SetItemText(item, 1, row.date);
        m_list.SetItemText(item, 2, row.startYear);
        m_list.SetItemText(item, 3, row.next);
        m_list.SetItemText(item, 4, row.remaining);
        if (row.nIndex == index)
            selected = item;
    }
    if (selected >= 0) {
        const UINT state = LVIS_SELECTED | LVIS_FOCUSED;
        m_list.SetItemState(selected, state, state);
        m_list.EnsureVisible(selected);
    }
    // The buttons follow the new selection, also when index matched no row.
    EnableButtons();
}

std::size_t COwnDaysDlg::Selected() const
{
    // Only the first selected row from the top counts.
    const int item = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (item < 0)
        return m_days.size();
    return static_cast<std::size_t>(m_list.GetItemData(item));
}

void COwnDaysDlg::EnableButtons()
{
    const bool any = Selected() < m_days.size();
    ::EnableWindow(GetDlgItem(IDC_OWN_DAYS_EDIT), any);
    ::EnableWindow(GetDlgItem(IDC_OWN_DAYS_DELETE), any);
}

void COwnDaysDlg::OnAdd()
{
    if (!::IsWindowEnabled(GetDlgItem(IDC_OWN_DAYS_ADD)))
        return; // Insert in the list, while the file cannot be read
    COwnDayFormDlg form(this, nullptr, m_today);
    if (form.DoModal() == IDOK) {
        m_days.push_back(form.Day());
        // The new day goes last in m_days, and its row is selected wherever the order puts it.
        FillList(m_days.size() - 1);
    }
    // WM_NEXTDLGCTL with lParam TRUE takes the list's handle in wParam and gives it the focus
    // back, so the keys handled in OnNotify work again after the form closes.
    SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(m_list.m_hWnd), TRUE);
}

void COwnDaysDlg::OnEdit()
{
    const std::size_t index = Selected();
    // Without a selected row, as on F2 with nothing selected, nothing opens.
    if (index >= m_days.size())
        return;
    COwnDayFormDlg form(this, &m_days[index], m_today);
    if (form.DoModal() == IDOK) {
        // The day is replaced in place, so it keeps its position among the file's days.
        m_days[index] = form.Day();
        FillList(index);
    }
    SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(m_list.m_hWnd), TRUE);
}

void COwnDaysDlg::OnDelete()
{
    const std::size_t index = Selected();
    if (index >= m_days.size())
        return;
    // The row that takes its place: the next one, or the one before the last.
    const int item = m_list.GetNextItem(-1, LVNI_SELECTED);
    // For example, rows showing indices [2, 0, 1], with the middle row (index 0) deleted: the next
    // row's index 1 is above 0 and becomes 0 after the erase. Deleting the last row (index 1)
    // instead takes the row before it, index 0, which stays 0. With a single row, next is the old
    // size, which is past the end after the erase, so nothing is selected.
    const int count = m_list.GetItemCount();
    std::size_t next = m_days.size();
    if (count > 1) {
        next = static_cast<std::size_t>(m_list.GetItemData(item + 1 < count ? item + 1 : item - 1));
        if (next > index)
            --next; // the days after the deleted one move up
    }
    m_days.erase(m_days.begin() + static_cast<std::ptrdiff_t>(index));
    FillList(next);
    SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(m_list.m_hWnd), TRUE);
}

LRESULT COwnDaysDlg::OnNotify(WPARAM, LPARAM lParam)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // Notices from other controls go to the default handling.
    if (!header || header->idFrom != IDC_OWN_DAYS_LIST)
        return Default();
    switch (header->code) {
    case LVN_ITEMCHANGED: EnableButtons(); break;
    case NM_DBLCLK: OnEdit(); break;
    case LVN_KEYDOWN:
        switch (reinterpret_cast<const NMLVKEYDOWN*>(lParam)->wVKey) {
        // Insert goes through OnAdd, which does nothing while 添加 is disabled.
        case VK_INSERT: OnAdd(); break;
        case VK_F2: OnEdit(); break;
        case VK_DELETE: OnDelete(); break;
        }
        break;
    }
    // Every notice from the list, handled or not, returns 0.
    return 0;
}

void COwnDaysDlg::OnScaleChanged()
{
    // Called after the base class has laid the dialog out at the new dpi; the column widths are
    // 96-dpi pixels scaled by m_scale.
    for (std::size_t i = 0; i < std::size(kColumnWidths); ++i)
        m_list.SetColumnWidth(static_cast<int>(i), m_scale(kColumnWidths[i]));
}

void COwnDaysDlg::OnOK()
{
    if (!::IsWindowEnabled(GetDlgItem(IDOK)))
        return; // Enter, while the file cannot be read
    // Nothing changed: nothing to write.
    if (m_days != m_file.days) {
        const std::wstring reason = SaveOwnDays(m_file, m_days);
        // An empty reason means the file was written. Otherwise the dialog stays open with the
        // edits kept, so 确定 can be tried again.
        if (!reason.empty()) {
            ShowSaveFault(win32::Widen("纪念日未能保存到 ") + win32::WidenUtf8(m_file.path) +
                          win32::Widen("：\n") + reason);
            return;
        }
    }
    EndDialog(IDOK);
}

void COwnDaysDlg::ShowSaveFault(const std::wstring& message)
{
    const std::wstring caption = win32::Widen("我的纪念日");
    ::MessageBoxW(m_hWnd, message.c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
}
