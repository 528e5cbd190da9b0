#pragma once
#include <QValidator>

namespace zelvan {

// Keeps the search box in upper case, whatever way the text came in (typed or pasted).
class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& position) const override;
};

} // namespace zelvan
