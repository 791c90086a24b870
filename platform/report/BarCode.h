#pragma once
// Interleaved 2 of 5: the bar code of collection slips.

#include <QString>

namespace report {

// Element widths of a digit text as interleaved 2 of 5, "0" narrow and "1" wide, bars and spaces
// alternating from a bar: the start pattern "0000", the digits in pairs (the first digit's
// widths on the bars, the second's on the spaces), the stop pattern "100". An odd count of digits
// gets a leading 0. Empty when the text is empty or holds anything but digits.
QString Interleaved2of5(const QString& digits);

}  // namespace report
