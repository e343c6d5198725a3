/* More of the Win32 API than the program itself calls: what the layer
   needs inside (messages it sends to its own controls, capture, timers,
   focus) and what tests use to look at windows the way a Win32 test would
   (GetWindowRect, GetClassNameA, GetMenuStringA, ...).  Include it after
   <windows.h>; the program never sees it. */
#ifndef WHEEZLE_WINUSER_EXTRA_H
#define WHEEZLE_WINUSER_EXTRA_H

#include <windows.h>

/* Supplies the numbers, the rectangle type and the prototypes shared by the layer's own sources
   and its tests; apart from the packing macros nothing here computes anything. Those macros carry
   two 16-bit values in one 32-bit parameter. MAKELONG cuts each half to a WORD first, so a
   negative low half cannot spill into the high one, and shifts only b: MAKELONG(3, 2) is
   0x00020003. */
#define MAKELONG(a, b) ((LONG)(((WORD)(a)) | ((DWORD)((WORD)(b))) << 16))
/* The step through DWORD makes the value unsigned before it becomes a WPARAM, so a set top bit is
   not taken as a sign. */
#define MAKEWPARAM(a, b) ((WPARAM)(DWORD)MAKELONG(a, b))
#define MAKELPARAM(a, b) ((LPARAM)MAKELONG(a, b))
/* The cast to short brings the sign back: a low half of 0xFFFB reads as -5, not 65531. Mouse
   positions left of or above the origin need this, as they do in GET_Y_LPARAM. */
#define GET_X_LPARAM(l) ((int)(short)LOWORD(l))
#define GET_Y_LPARAM(l) ((int)(short)HIWORD(l))

/* Right and bottom are exclusive, so the width is right - left. This differs from the layer's own
   Rect, which holds a width and a height. */
typedef struct tagRECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
} RECT, *LPRECT;

/* ---- class styles and the mouse keys of wParam ------------------------- */
#define CS_DBLCLKS 0x0008
/* Single bits, so they combine: the left button held with Control is 0x0009. Test them with &, not
   ==. */
#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008

/* ---- extended window styles -------------------------------------------- */
#define WS_EX_TOPMOST 0x00000008L

/* ---- messages ----------------------------------------------------------- */
#define WM_CREATE 0x0001
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
#define WM_PAINT 0x000F
#define WM_QUERYOPEN 0x0013
#define WM_ERASEBKGND 0x0014
#define WM_SHOWWINDOW 0x0018
#define WM_CANCELMODE 0x001F
#define WM_CONTEXTMENU 0x007B
/* The first message createWindow sends; a zero answer refuses the window. */
#define WM_NCCREATE 0x0081
/* The last message DestroyWindow sends to a window, while its handle can still be found. */
#define WM_NCDESTROY 0x0082
#define WM_NCHITTEST 0x0084
#define WM_GETDLGCODE 0x0087
/* Each of these seven lies 0x0160 below its client-area counterpart, in the same order: 0x00A1 +
   0x0160 is WM_LBUTTONDOWN, 0x0201. */
#define WM_NCMOUSEMOVE 0x00A0
#define WM_NCLBUTTONDOWN 0x00A1
#define WM_NCLBUTTONUP 0x00A2
#define WM_NCLBUTTONDBLCLK 0x00A3
#define WM_NCRBUTTONDOWN 0x00A4
#define WM_NCRBUTTONUP 0x00A5
#define WM_NCRBUTTONDBLCLK 0x00A6
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
/* The three system key messages lie 4 above the plain ones: WM_KEYDOWN 0x0100 becomes 0x0104. */
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
/* Built by takeDueTimer when a timer is due, with the timer's id in wParam and lParam 0. */
#define WM_TIMER 0x0113
#define WM_VSCROLL 0x0115
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_RBUTTONDBLCLK 0x0206
#define WM_CAPTURECHANGED 0x0215

/* System commands beyond those the program names */
#define SC_MOUSEMENU 0xF090
#define SC_KEYMENU 0xF100

/* WM_ACTIVATE */
#define WA_INACTIVE 0
/* Both active codes are nonzero, so comparing with WA_INACTIVE is enough to tell activation from
   loss of it. */
#define WA_ACTIVE 1
#define WA_CLICKACTIVE 2

/* Hit-test codes (WM_NC* wParam) */
#define HTNOWHERE 0
/* Plain numbers, not bits, so compare them for equality. */
#define HTCLIENT 1
#define HTCAPTION 2
#define HTSYSMENU 3
#define HTBORDER 18

/* Virtual keys */
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
/* Key codes belong to WM_KEYDOWN and WM_KEYUP. In WM_CHAR the same numbers are characters: 0x25 is
   a percent sign there, not the left arrow. */
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_F4 0x73
#define VK_F10 0x79

/* WM_GETDLGCODE results */
#define DLGC_WANTARROWS 0x0001
/* Bits that a control may combine in one answer, so test each with &. */
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000

/* Buttons */
#define BM_GETSTATE 0x00F2
#define BM_SETSTATE 0x00F3
#define BM_SETSTYLE 0x00F4
#define BM_CLICK 0x00F5
#define BST_PUSHED 0x0004
#define BST_FOCUS 0x0008

/* Static controls */
#define SS_CENTER 0x00000001L
#define SS_RIGHT 0x00000002L
#define SS_NOPREFIX 0x00000080L
#define SS_NOTIFY 0x00000100L
/* The type is a number in the low five bits, not a set of flags, so mask before comparing: 0x82 &
   0x1F is 2, SS_RIGHT with SS_NOPREFIX removed. */
#define SS_TYPEMASK 0x0000001FL
/* Button types use the low four bits in the same way. */
#define BS_TYPEMASK 0x0000000FL

/* Scroll bars */
#define SB_HORZ 0
#define SB_VERT 1
#define SB_TOP 6
#define SB_BOTTOM 7
#define SBS_VERT 0x00000001L

/* Window styles only meaningful here */
#define WS_CLIPSIBLINGS 0x04000000L

/* Window fields and relations */
#define GWL_STYLE (-16)
/* GetWindowLongA answers for these three indexes and gives 0 for others. */
#define GWL_EXSTYLE (-20)
#define GWL_ID (-12)
#define GW_HWNDFIRST 0
#define GW_HWNDLAST 1
/* Next is one place lower in the stacking and previous one higher, for children and top-level
   windows alike. */
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
#define GW_OWNER 4
#define GW_CHILD 5

/* Show commands beyond windows.h */
#define SW_NORMAL 1
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8

/* Menus */
#define MF_BYCOMMAND 0x0000
/* Being zero, this cannot be tested with &; an item is enabled when neither MF_GRAYED nor
   MF_DISABLED is set. */
#define MF_ENABLED 0x0000
#define MF_GRAYED 0x0001
#define MF_DISABLED 0x0002
#define MF_CHECKED 0x0008
#define MF_BYPOSITION 0x0400
#define MF_SEPARATOR 0x0800

/* ---- functions ---------------------------------------------------------- */

/* Messages */
BOOL WINAPI PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
LRESULT WINAPI SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
BOOL WINAPI PeekMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg);
#define PM_NOREMOVE 0x0000
/* Without this flag PeekMessageA leaves the message in the queue, and the next call finds it
   again. */
#define PM_REMOVE 0x0001

/* Windows */
BOOL WINAPI DestroyWindow(HWND hWnd);
BOOL WINAPI IsWindow(HWND hWnd);
BOOL WINAPI IsWindowEnabled(HWND hWnd);
BOOL WINAPI IsWindowVisible(HWND hWnd);
BOOL WINAPI IsIconic(HWND hWnd);
BOOL WINAPI IsZoomed(HWND hWnd);
BOOL WINAPI EnableWindow(HWND hWnd, BOOL bEnable);
BOOL WINAPI InvalidateRect(HWND hWnd, const RECT *lpRect, BOOL bErase);
BOOL WINAPI MoveWindow(HWND hWnd, int x, int y, int nWidth, int nHeight, BOOL bRepaint);
HWND WINAPI GetParent(HWND hWnd);
HWND WINAPI GetWindow(HWND hWnd, UINT uCmd);
/* Searches top-level windows only; null for either argument leaves that test out. */
HWND WINAPI FindWindowA(LPCSTR lpClassName, LPCSTR lpWindowName);
BOOL WINAPI GetWindowRect(HWND hWnd, LPRECT lpRect);
BOOL WINAPI GetClientRect(HWND hWnd, LPRECT lpRect);
BOOL WINAPI ClientToScreen(HWND hWnd, POINT *lpPoint);
BOOL WINAPI ScreenToClient(HWND hWnd, POINT *lpPoint);
int WINAPI GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount);
BOOL WINAPI SetWindowTextA(HWND hWnd, LPCSTR lpString);
int WINAPI GetClassNameA(HWND hWnd, LPSTR lpClassName, int nMaxCount);
LONG WINAPI GetWindowLongA(HWND hWnd, int nIndex);
int WINAPI GetDlgCtrlID(HWND hWnd);

/* Focus, activation, capture */
HWND WINAPI GetFocus(void);
HWND WINAPI SetFocus(HWND hWnd);
HWND WINAPI GetActiveWindow(void);
HWND WINAPI GetCapture(void);
HWND WINAPI SetCapture(HWND hWnd);
BOOL WINAPI ReleaseCapture(void);

/* The mouse: the double-click rule, the window under a point */
#define SM_CXDOUBLECLK 36
#define SM_CYDOUBLECLK 37
UINT WINAPI GetDoubleClickTime(void);
int WINAPI GetSystemMetrics(int nIndex);
HWND WINAPI WindowFromPoint(POINT Point);

/* Timers (no callback procedures: WM_TIMER only) */
UINT WINAPI SetTimer(HWND hWnd, UINT nIDEvent, UINT uElapse, void *lpTimerFunc);
/* A timer is known by window and id together. Setting the same pair again restarts it with the new
   interval instead of adding a second one, and KillTimer returns FALSE when the pair is not found. */
BOOL WINAPI KillTimer(HWND hWnd, UINT uIDEvent);

/* Dialogs */
BOOL WINAPI IsDialogMessageA(HWND hDlg, LPMSG lpMsg);
HWND WINAPI GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious);
HWND WINAPI GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious);
BOOL WINAPI MapDialogRect(HWND hDlg, LPRECT lpRect);

/* Scroll bars */
int WINAPI GetScrollPos(HWND hWnd, int nBar);
BOOL WINAPI GetScrollRange(HWND hWnd, int nBar, int *lpMinPos, int *lpMaxPos);

/* Menus */
int WINAPI GetMenuItemCount(HMENU hMenu);
UINT WINAPI GetMenuItemID(HMENU hMenu, int nPos);
/* The flags say how uIDItem is read: as a command identifier with MF_BYCOMMAND, as a zero-based
   place with MF_BYPOSITION. */
int WINAPI GetMenuStringA(HMENU hMenu, UINT uIDItem, LPSTR lpString, int cchMax, UINT flags);
UINT WINAPI GetMenuState(HMENU hMenu, UINT uId, UINT uFlags);
BOOL WINAPI EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable);

#endif /* WHEEZLE_WINUSER_EXTRA_H */
