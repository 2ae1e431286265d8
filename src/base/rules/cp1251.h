#pragma once

#include <QByteArray>

namespace kelda {

// Bytes read as Windows-1251, written as UTF-8: a byte below 0x80 is copied
// unchanged, every other byte becomes the two or three bytes of the character
// the published code page gives it; 0x98, which the code page leaves
// unassigned, stands for U+0098. Nothing checks whether the input really was
// Windows-1251.
QByteArray cp1251ToUtf8(const QByteArray &bytes);

} // namespace kelda
