/* Wheezle: a button accordion.  The program lives as an icon; restoring
   the icon plays the keyboard dialog, whose system menu offers Help and
   About. */

#include <windows.h>
#include "resource.h"
#include "keyboard.h"

HINSTANCE hInst;
char szAppName[] = "Wheezle";
int duration = 250;

BOOL InitApplication(HINSTANCE hInstance);
BOOL InitInstance(HINSTANCE hInstance, int nCmdShow);
LONG APIENTRY WndProc(HWND hWnd, UINT message, UINT uParam, LONG lParam);
LONG APIENTRY WheezleProc(HWND hDlg, UINT message, UINT wParam, LONG lParam);
LONG APIENTRY HelpProc(HWND hDlg, UINT message, UINT wParam, LONG lParam);
LONG APIENTRY AboutProc(HWND hDlg, UINT message, UINT wParam, LONG lParam);

int APIENTRY WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance,
                     LPSTR lpCmdLine, int nCmdShow)
{
    MSG msg;

    UNREFERENCED_PARAMETER(lpCmdLine);

    /* A start-up that fails must not look like a normal close. */
    if (!hPrevInstance)
        if (!InitApplication(hInstance))
            return 1;

    if (!InitInstance(hInstance, nCmdShow))
        return 1;

    while (GetMessageA(&msg, NULL, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return (int)msg.wParam;
}

BOOL InitApplication(HINSTANCE hInstance)
{
    WNDCLASSA wc;

    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = WndProc;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = 0;
    wc.hInstance = hInstance;
    wc.hIcon = LoadIconA(hInstance, "Wheezle");
    wc.hCursor = LoadCursorA(NULL, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszMenuName = NULL;
    wc.lpszClassName = szAppName;

    return RegisterClassA(&wc);
}

BOOL InitInstance(HINSTANCE hInstance, int nCmdShow)
{
    HWND hWnd;

    UNREFERENCED_PARAMETER(nCmdShow);

    hInst = hInstance;

    hWnd = CreateWindowExA(0, szAppName, szAppName, WS_OVERLAPPEDWINDOW,
                           CW_USEDEFAULT, 0, CW_USEDEFAULT, 0,
                           NULL, NULL, hInstance, NULL);
    if (!hWnd)
        return FALSE;

    /* Always an icon, and not left active: the keyboard opens on request. */
    ShowWindow(hWnd, SW_MINIMIZE);
    UpdateWindow(hWnd);
    return TRUE;
}

LONG APIENTRY WndProc(HWND hWnd, UINT message, UINT uParam, LONG lParam)
{
    switch (message) {
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;

    case WM_SYSCOMMAND:
        /* The low four bits are the system's own; the window never leaves
           its icon, restoring it plays the keyboard instead. */
        switch (uParam & 0xFFF0) {
        case SC_MAXIMIZE:
        case SC_RESTORE:
            DialogBoxParamA(hInst, MAKEINTRESOURCE(IDD_KEYBOARD), hWnd,
                            (DLGPROC)WheezleProc, 0);
            return 0;
        }
        return DefWindowProcA(hWnd, message, uParam, lParam);
    }
    return DefWindowProcA(hWnd, message, uParam, lParam);
}

LONG APIENTRY WheezleProc(HWND hDlg, UINT message, UINT wParam, LONG lParam)
{
    HWND idCntrl;
    HMENU sysMenu;
    UINT frequency;

    switch (message) {
    case WM_INITDIALOG:
        idCntrl = GetDlgItem(hDlg, IDC_DURATION);
        if (idCntrl) {
            SetScrollRange(idCntrl, SB_CTL, 50, 500, FALSE);
            SetScrollPos(idCntrl, SB_CTL, duration, TRUE);
        }
        sysMenu = GetSystemMenu(hDlg, FALSE);
        AppendMenuA(sysMenu, MF_STRING, IDM_HELP, "&Help");
        AppendMenuA(sysMenu, MF_STRING, IDM_ABOUT, "&About");
        return FALSE;

    case WM_COMMAND:
        frequency = KeyFrequency(wParam);
        if (frequency)
            Beep(frequency, duration);
        return FALSE;

    case WM_HSCROLL:
        /* Every horizontal scroll comes from the note-length bar. */
        if (AdjustDuration(LOWORD(wParam), HIWORD(wParam)))
            SetScrollPos((HWND)lParam, SB_CTL, duration, TRUE);
        return FALSE;

    case WM_SYSCOMMAND:
        /* Our own commands are compared whole: masking them as the
           system's are masked would turn 888 into 880. */
        if (wParam == IDM_HELP) {
            DialogBoxParamA(hInst, MAKEINTRESOURCE(IDD_HELP), hDlg,
                            (DLGPROC)HelpProc, 0);
            return TRUE;
        }
        if (wParam == IDM_ABOUT) {
            DialogBoxParamA(hInst, MAKEINTRESOURCE(IDD_ABOUT), hDlg,
                            (DLGPROC)AboutProc, 0);
            return TRUE;
        }
        if (wParam == SC_CLOSE) {
            EndDialog(hDlg, TRUE);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

LONG APIENTRY HelpProc(HWND hDlg, UINT message, UINT wParam, LONG lParam)
{
    UNREFERENCED_PARAMETER(lParam);

    switch (message) {
    case WM_COMMAND:
        if (wParam == IDC_HELPDONE)
            EndDialog(hDlg, TRUE);
        return FALSE;

    case WM_SYSCOMMAND:
        if (wParam == SC_CLOSE) {
            EndDialog(hDlg, TRUE);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

LONG APIENTRY AboutProc(HWND hDlg, UINT message, UINT wParam, LONG lParam)
{
    UNREFERENCED_PARAMETER(lParam);

    switch (message) {
    case WM_INITDIALOG:
        Beep(55, 500);      /* a low greeting, whatever the note length */
        return FALSE;

    case WM_COMMAND:
        if (wParam == IDC_ABOUTLEFT || wParam == IDC_ABOUTRIGHT)
            EndDialog(hDlg, TRUE);
        return FALSE;

    case WM_SYSCOMMAND:
        if (wParam == SC_CLOSE) {
            EndDialog(hDlg, TRUE);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}
