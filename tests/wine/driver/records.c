/*
 * Builds records in a buffer the caller owns, every character passing through one bounds check.
 * Call record_start first, then kind, fields and end; further records may follow in the same
 * buffer without another start, as the menu listing does.
 */
#include "records.h"

#include <stdio.h>

void record_start(struct record *out, char *buffer, size_t size)
{
    out->text = buffer;
    out->size = size;
    out->length = 0;
    /* Needs a size of at least 1, since this write is unchecked. */
    buffer[0] = '\0';
}

static void append_char(struct record *out, char c)
{
    /* A record that would overflow is cut; the reader then finds a field
       missing and says so, which beats writing past the buffer. */
    if (out->length + 1 < out->size) {
        out->text[out->length++] = c;
        out->text[out->length] = '\0';
    }
}

static void append(struct record *out, const char *s)
{
    while (*s)
        append_char(out, *s++);
}

void record_kind(struct record *out, const char *kind)
{
    append(out, kind);
}

void record_int(struct record *out, const char *name, long value)
{
    char number[32];
    snprintf(number, sizeof number, "%ld", value);
    append_char(out, '\t');
    append(out, name);
    append_char(out, '=');
    append(out, number);
}

void record_hex(struct record *out, const char *name, unsigned long value)
{
    char number[32];
    snprintf(number, sizeof number, "0x%lx", value);
    append_char(out, '\t');
    append(out, name);
    append_char(out, '=');
    append(out, number);
}

/* Escapes the value but not the name. Doubling the backslash keeps a real tab distinct from a
   backslash followed by t. */
void record_text(struct record *out, const char *name, const char *value)
{
    append_char(out, '\t');
    append(out, name);
    append_char(out, '=');
    for (; *value; value++) {
        switch (*value) {
        case '\\': append(out, "\\\\"); break;
        case '\t': append(out, "\\t"); break;
        case '\n': append(out, "\\n"); break;
        case '\r': append(out, "\\r"); break;
        default: append_char(out, *value); break;
        }
    }
}

void record_end(struct record *out)
{
    append_char(out, '\n');
}
