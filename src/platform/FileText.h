// A .mek file's text (a variant's name, or a report line that holds one) as a QString: the
// core's Windows-1252 decoding, for every widget, page and clipboard of the viewer.
#pragma once

#include <QString>

#include <string_view>

QString fromFileText(std::string_view text);
