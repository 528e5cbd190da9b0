#pragma once
#include <QChar>
#include <QValidator>

namespace zelvan {

// The character a typed character becomes in the search box: Turkish letters turn into their plain
// Latin letters (the box then upper-cases everything); every other character stays as typed.
QChar AramaHarfi(QChar typed);

// Keeps the search box in upper case, whatever way the text came in (typed or pasted).
class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& position) const override;
};

} // namespace zelvan
