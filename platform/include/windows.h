/* windows.h for the native build: the Win32 subset that Wheezle and its
   resource script use, and nothing more.

   Types keep their Win32 meanings: UINT, WPARAM and DWORD are 32-bit
   unsigned, LONG and LPARAM 32-bit signed.  Handles are not pointers but
   small numbers wrapped in a type of their own, so a window handle survives
   the round trip through the 32-bit lParam of WM_HSCROLL on any host.  A
   handle converts from NULL and from a LONG (explicitly), tests as a truth
   value and compares with ==.

   When the resource compiler reads this file (RC_INVOKED) only the numeric
   constants are seen. */
#ifndef WHEEZLE_WINDOWS_H
#define WHEEZLE_WINDOWS_H

/* ---- constants (also seen by the resource compiler) ------------------ */

#define FALSE 0
#define TRUE 1

/* Window styles */
#define WS_OVERLAPPED 0x00000000L
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_MINIMIZE 0x20000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_MAXIMIZE 0x01000000L
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
#define WS_OVERLAPPEDWINDOW (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)

/* Dialog styles */
#define DS_MODALFRAME 0x80L
#define DS_SETFONT 0x40L

/* Control styles */
#define BS_PUSHBUTTON 0x00000000L
#define BS_DEFPUSHBUTTON 0x00000001L
#define SS_LEFT 0x00000000L
#define SS_ICON 0x00000003L
#define SBS_HORZ 0x00000000L

/* Class styles */
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002

/* Languages */
#define LANG_NEUTRAL 0x00
#define SUBLANG_NEUTRAL 0x00

/* Dialog command identifiers */
#define IDOK 1
#define IDCANCEL 2

#ifndef RC_INVOKED

#include <stddef.h>
#include <stdint.h>

#define WINAPI
#define APIENTRY
#define CALLBACK

#define UNREFERENCED_PARAMETER(P) ((void)(P))

typedef int BOOL;
typedef unsigned char BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef uint32_t UINT;
typedef int32_t LONG;
typedef uint32_t WPARAM;
typedef int32_t LPARAM;
typedef int32_t LRESULT;
typedef WORD ATOM;
typedef char *LPSTR;
typedef const char *LPCSTR;
typedef void *LPVOID;

/* A handle: a small number, 0 for none. */
template <class Kind> struct WinHandle {
    uint32_t value;
    WinHandle() = default;
    constexpr WinHandle(decltype(nullptr)) : value(0) {}
    constexpr explicit WinHandle(LONG number) : value(static_cast<uint32_t>(number)) {}
    constexpr explicit operator bool() const { return value != 0; }
    constexpr explicit operator LONG() const { return static_cast<LONG>(value); }
    friend constexpr bool operator==(WinHandle a, WinHandle b) { return a.value == b.value; }
    friend constexpr bool operator!=(WinHandle a, WinHandle b) { return a.value != b.value; }
};

typedef WinHandle<struct WindowKind> HWND;
typedef WinHandle<struct InstanceKind> HINSTANCE;
typedef WinHandle<struct MenuKind> HMENU;
typedef WinHandle<struct IconKind> HICON;
typedef WinHandle<struct IconKind> HCURSOR;
typedef WinHandle<struct BrushKind> HBRUSH;

#define LOWORD(l) ((WORD)((DWORD)(l)&0xFFFF))
#define HIWORD(l) ((WORD)(((DWORD)(l) >> 16) & 0xFFFF))

/* A resource named by number travels in the name pointer's low word. */
#define MAKEINTRESOURCEA(i) ((LPSTR)(uintptr_t)(WORD)(i))
#define MAKEINTRESOURCE(i) MAKEINTRESOURCEA(i)
#define IS_INTRESOURCE(p) (((uintptr_t)(p) >> 16) == 0)

#define IDC_ARROW MAKEINTRESOURCEA(32512)

#define COLOR_WINDOW 5

#define CW_USEDEFAULT ((int)0x80000000)

/* Show commands */
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_RESTORE 9
#define SW_SHOWDEFAULT 10

/* Messages */
#define WM_NULL 0x0000
#define WM_DESTROY 0x0002
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_HSCROLL 0x0114

/* System commands */
#define SC_SIZE 0xF000
#define SC_MOVE 0xF010
#define SC_MINIMIZE 0xF020
#define SC_MAXIMIZE 0xF030
#define SC_CLOSE 0xF060
#define SC_RESTORE 0xF120

/* Scroll bars */
#define SB_CTL 2
#define SB_LINELEFT 0
#define SB_LINERIGHT 1
#define SB_PAGELEFT 2
#define SB_PAGERIGHT 3
#define SB_THUMBPOSITION 4
#define SB_THUMBTRACK 5
#define SB_LEFT 6
#define SB_RIGHT 7
#define SB_ENDSCROLL 8

/* Menus */
#define MF_STRING 0x0000

/* Button notifications */
#define BN_CLICKED 0

typedef LRESULT(CALLBACK *WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef LRESULT(CALLBACK *DLGPROC)(HWND, UINT, WPARAM, LPARAM);

typedef struct tagPOINT {
    LONG x;
    LONG y;
} POINT;

typedef struct tagMSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
} MSG, *LPMSG;

typedef struct tagWNDCLASSA {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
} WNDCLASSA;

/* The program's entry point, called by the start-up code. */
int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);

/* Windows and classes */
ATOM WINAPI RegisterClassA(const WNDCLASSA *lpWndClass);
HWND WINAPI CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int x, int y,
                            int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam);
BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow);
BOOL WINAPI UpdateWindow(HWND hWnd);
LRESULT WINAPI DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);

/* The message loop */
BOOL WINAPI GetMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax);
BOOL WINAPI TranslateMessage(const MSG *lpMsg);
LRESULT WINAPI DispatchMessageA(const MSG *lpMsg);
void WINAPI PostQuitMessage(int nExitCode);

/* Dialogs */
LONG WINAPI DialogBoxParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
                            LPARAM dwInitParam);
BOOL WINAPI EndDialog(HWND hDlg, LONG nResult);
HWND WINAPI GetDlgItem(HWND hDlg, int nIDDlgItem);

/* Menus */
HMENU WINAPI GetSystemMenu(HWND hWnd, BOOL bRevert);
BOOL WINAPI AppendMenuA(HMENU hMenu, UINT uFlags, UINT uIDNewItem, LPCSTR lpNewItem);

/* Scroll bars */
BOOL WINAPI SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL bRedraw);
int WINAPI SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw);

/* Icons and cursors */
HICON WINAPI LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName);
HCURSOR WINAPI LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName);

/* Sound */
BOOL WINAPI Beep(DWORD dwFreq, DWORD dwDuration);

#endif /* RC_INVOKED */
#endif /* WHEEZLE_WINDOWS_H */
