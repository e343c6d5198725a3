/* What the driver and the probe library, loaded into the program by a
   message hook, say to each other.  Some facts can only be read inside the
   process that owns a window (its dialog base units, its system menu, its
   scroll bar's thumb), so the driver sends the program's window the
   registered message PROBE_REQUEST_MESSAGE: wParam names the driver's
   reply window, lParam is a global atom holding the request's text.  (A
   pointer would not do: Wine hands a WH_CALLWNDPROC hook the sender's
   lParam of a cross-process WM_COPYDATA, not the receiver's copy.)  The
   hook answers with a WM_COPYDATA to the reply window, which the system
   copies across properly. */
#ifndef WHEEZLE_PROBE_PROTOCOL_H
#define WHEEZLE_PROBE_PROTOCOL_H

#define PROBE_REQUEST_MESSAGE "WheezleProbeRequest"

/* dwData of the answer: "WPRB". */
#define PROBE_MAGIC 0x42525057u

/* The hook procedure's exported name. */
#define PROBE_HOOK_NAME "ProbeHook"

/* The probe's own timer ("ticks"), in ms. */
#define PROBE_TICK_MS 50

/* Room for an answer; the largest, a menu listing, is far smaller. */
#define PROBE_ANSWER_SIZE 8192

#endif
