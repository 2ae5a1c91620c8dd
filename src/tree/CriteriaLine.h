// What a line that takes criteria (Criteria.h) shows of them: the Variant Tree's filter line
// and the Variant Table's. Its tooltip is the language's help; while a term cannot be read the
// line takes the error colour and its tooltip quotes the line with the faulty terms marked,
// names each fault, and gives the help with the fields there are.
#pragma once

#include "Criteria.h"

#include <QString>

class QLineEdit;

namespace CriteriaLine {

// The criteria of a line's text.
Criteria parse(const QString& text);

// Shows `criteria` (parse of the line's text) on the line: the help, or the error colour and
// the faults.
void show(QLineEdit* line, const Criteria& criteria);

// Whether the line shows criteria that cannot be read.
bool showsError(const QLineEdit* line);

// The tooltip of a line of `text` whose criteria are `criteria`: rich text.
QString toolTip(const QString& text, const Criteria& criteria);

} // namespace CriteriaLine
