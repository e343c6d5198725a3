// The predefined control classes, the dialog class, and how each paints.
#pragma once

#include <windows.h>

#include "user32/paint.h"
#include "user32/window.h"

namespace winapi {

LRESULT CALLBACK buttonProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK staticProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK scrollBarProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK dialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

void paintButton(const Window &window, Painter &painter);
void paintStatic(const Window &window, Painter &painter);
void paintScrollBar(const Window &window, Painter &painter);

// Auto-repeat of a held scroll-bar arrow or trough: the first repeat comes
// after the first delay, the next ones at the interval.
constexpr UINT kScrollFirstDelayMs = 300;
constexpr UINT kScrollRepeatMs = 50;

// The keyboard handling of dialogs (dialog_navigation.cpp) for a message
// meant for the dialog or one of its controls: true when it was consumed.
bool navigateDialog(HWND dialog, const MSG &msg);

}  // namespace winapi
