// The user's own days, from the main window's system menu.
//   COwnDaysDlg     "我的纪念日", template IDD_OWN_DAYS: the days of the user's
//                   own file in a list sorted by their next date; 添加 and 修改
//                   open the form, 删除 drops the selected day. Nothing is
//                   written before 确定, which writes the file whole and
//                   closes with IDOK; 取消 and Escape close with IDCANCEL.
//   COwnDayFormDlg  one day, template IDD_OWN_DAY_FORM: calendar, month (and
//                   leap month), day, name and start year; what no year has
//                   is refused, and the form says why.
// In the list Insert adds, F2 or a double click changes and Delete drops.
#pragma once

#include "controls.h"
#include "day_texts.h"
#include "own_days_edit.h"
#include "resource.h"
#include "scaled_dlg.h"
#include "user_own_days.h"

#include <cstddef>
#include <string>
#include <vector>

class COwnDayFormDlg : public CScaledDialog {
public:
    // day: the day to change, or nullptr for a new one, which starts on
    // today's lunar date.
    COwnDayFormDlg(CWnd* pParent, const OwnDay* day, DayDate today);

    enum { IDD = IDD_OWN_DAY_FORM };

    // The template's client area, 220 x 148 dialog units at 7/4 pixels each.
    static constexpr int kClientWidth = 385;
    static constexpr int kClientHeight = 259;

    BOOL OnInitDialog() override;
    // Ends with IDOK only for a day that OwnDayFault takes.
    void OnOK() override;

    // After IDOK: the day as the form gave it, with the line of the day it changed.
    const OwnDay& Day() const { return m_day; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnCalendar();
    void OnMonthPicked();
    void OnDayPicked();
    // Reads the fields, says why they give no day and enables 确定 when they do.
    void Check();
    OwnDayForm ReadFields() const;
    void ShowFields(const OwnDayForm& form);

    DECLARE_MSG_MAP()

    OwnDay m_day;
    bool m_bNew;
    OwnCalendar m_calendar = OwnCalendar::Lunar; // of the lists' items
    CComboBox m_cbMonth;
    CComboBox m_cbDay;
};

class COwnDaysDlg : public CScaledDialog {
public:
    // today: the date the list counts the days from.
    COwnDaysDlg(CWnd* pParent, DayDate today);

    enum { IDD = IDD_OWN_DAYS };

    // The template's client area, 340 x 200 dialog units at 7/4 pixels each.
    static constexpr int kClientWidth = 595;
    static constexpr int kClientHeight = 350;
    // The list's columns: 名称, 日期, 起始年, 下一次, 还有; 96-dpi pixels.
    static constexpr int kColumnWidths[] = {105, 100, 50, 140, 50};

    BOOL OnInitDialog() override;
    // 确定: writes the file when the list changed; the dialog stays open
    // when it cannot.
    void OnOK() override;

    // The list as it stands: the file's days in its order, new ones last.
    const std::vector<OwnDay>& Days() const { return m_days; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnAdd();
    void OnEdit();
    void OnDelete();
    LRESULT OnNotify(WPARAM wParam, LPARAM lParam);
    void OnScaleChanged() override;
    // Tells why the file could not be written; a test stands in for the
    // message box, which would wait for a user.
    virtual void ShowSaveFault(const std::wstring& message);

    // The rows anew, the row of m_days[index] selected (none past the end).
    void FillList(std::size_t index);
    // The index in m_days of the selected row; m_days.size() for none.
    std::size_t Selected() const;
    void EnableButtons();

    DECLARE_MSG_MAP()

    DayDate m_today;
    OwnDaysForEdit m_file; // as read when the dialog opened
    std::vector<OwnDay> m_days;
    CListCtrl m_list;
};
