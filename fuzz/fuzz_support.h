#pragma once
// What the fuzz drivers share: a check that stops the run, and the input as answer text.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

#include "platform/text_codec.h"

inline void FuzzCheck(bool condition)
{
    if (!condition)
        __builtin_trap();
}

inline QString FuzzAnswer(const uint8_t* data, size_t size)
{
    return FromWire(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
}
