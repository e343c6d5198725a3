/* The accordion's note table and the note-length rules.
   Nothing here touches a window: the dialog hands over what it receives. */
#ifndef WHEEZLE_KEYBOARD_H
#define WHEEZLE_KEYBOARD_H

/* Note length in milliseconds, 250 at load, kept within 50 to 500. */
extern int duration;

/* The key's pitch in hertz for a whole WM_COMMAND wParam, 0 if it is no key. */
unsigned int KeyFrequency(unsigned int id);

/* Applies a scroll action to duration; nonzero when the bar must follow. */
int AdjustDuration(unsigned short code, unsigned short position);

#endif
