/* The line format that the driver prints and the Python side reads: a
   record kind, then tab-separated name=value fields, one record a line.
   Texts are escaped so that a tab, a newline or a backslash in a window's
   text cannot break a record. */
#ifndef WHEEZLE_RECORDS_H
#define WHEEZLE_RECORDS_H

#include <stddef.h>

struct record {
    char *text;     /* the caller's buffer, kept zero-terminated */
    size_t size;
    size_t length;
};

void record_start(struct record *out, char *buffer, size_t size);
void record_kind(struct record *out, const char *kind);  /* begins a line */
void record_int(struct record *out, const char *name, long value);
void record_hex(struct record *out, const char *name, unsigned long value);
void record_text(struct record *out, const char *name, const char *value);
void record_end(struct record *out);                      /* ends the line */

#endif
