#include "keyboard.h"

/* Pitches of keys 101 to 124.  Within the upper two octaves the identifiers
   run down the columns, four keys to a column; within the top octave, two.
   The values are the accordion's own, not an equal-tempered scale. */
static const unsigned int noteFrequency[24] = {
     262,  391,  522,  780,     /* C  G  c  g  */
     293,  440,  586,  880,     /* D  A  d  a  */
     329,  465,  657,  932,     /* E  B- e  b- */
     348,  493,  696,  988,     /* F  B  f  b  */
    1045, 1561,                 /* C  G */
    1173, 1760,                 /* D  A */
    1314, 1864,                 /* E  B- */
    1392, 1974                  /* F  B */
};

#define FIRSTKEY    101
#define LASTKEY     124

#define MINDURATION 50
#define MAXDURATION 500
#define SMALLSTEP   5
#define LARGESTEP   50

/* Scroll codes as the scroll bar reports them. */
#define LINELEFT        0
#define LINERIGHT       1
#define PAGELEFT        2
#define PAGERIGHT       3
#define THUMBPOSITION   4
#define THUMBTRACK      5
#define LEFTMOST        6
#define RIGHTMOST       7

unsigned int KeyFrequency(unsigned int id)
{
    /* The whole value is compared: a notification code in the high word
       means the message is not a click. */
    if (id < FIRSTKEY || id > LASTKEY)
        return 0;
    return noteFrequency[id - FIRSTKEY];
}

/* Each step is bounded only on the side it moves towards. */
static void Decrease(int step)
{
    duration -= step;
    if (duration < MINDURATION)
        duration = MINDURATION;
}

static void Increase(int step)
{
    duration += step;
    if (duration > MAXDURATION)
        duration = MAXDURATION;
}

int AdjustDuration(unsigned short code, unsigned short position)
{
    switch (code) {
    case LINELEFT:      Decrease(SMALLSTEP);    break;
    case LINERIGHT:     Increase(SMALLSTEP);    break;
    case PAGELEFT:      Decrease(LARGESTEP);    break;
    case PAGERIGHT:     Increase(LARGESTEP);    break;
    case THUMBPOSITION:
    case THUMBTRACK:    duration = position;    break;  /* the bar's range bounds it */
    case LEFTMOST:      duration = MINDURATION; break;
    case RIGHTMOST:     duration = MAXDURATION; break;
    default:
        return 0;   /* SB_ENDSCROLL and anything unknown */
    }
    return 1;
}
