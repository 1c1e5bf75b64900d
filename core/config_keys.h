// A row of the configuration file's key table: the key, how its value is
// stored, and what kind of value it takes, so that a line with a value the
// reader cannot take as meant is told.
#pragma once

enum config_value_kind {
    // A decimal number, as atoi reads it.
    NUMBER_VALUE,
    // A decimal number, as atoi reads it, of which the camera is sent the
    // low 8 bits: 0 to 255 reach it as written.
    CAMERA_BYTE_VALUE,
    // A printer-port address, as strtol with base 0 reads it (0x hexadecimal,
    // a leading 0 octal), the low 16 bits stored.
    PORT_VALUE,
    // A value the key's setter checks itself (a word, a number with a
    // fraction, a range of its own): a value it refuses keeps the setting,
    // and the setter notes it with note_refused_value.
    OWN_CHECK_VALUE,
};

struct config_key {
    const char* name;
    void (*set)(const char* value);
    config_value_kind kind;
};
