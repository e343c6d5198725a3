/* Identifiers shared by the program and its resource script. */
#ifndef WHEEZLE_RESOURCE_H
#define WHEEZLE_RESOURCE_H

#define IDD_KEYBOARD    100
#define IDD_ABOUT       300
#define IDD_HELP        500

#define IDM_HELP        888
#define IDM_ABOUT       999

/* Key buttons are 101 to 124; the note-length scroll bar follows them. */
#define IDC_FIRSTKEY    101
#define IDC_LASTKEY     124
#define IDC_DURATION    125

/* Buttons that close Help (the same number as the first key) and About. */
#define IDC_HELPDONE    101
#define IDC_ABOUTLEFT   105
#define IDC_ABOUTRIGHT  106

#endif
