#pragma once
#include <QString>

#include <cstdint>
#include <exception>

namespace zelvan {

// The progress line of a download: the per cent done (truncated) and mebibytes with two decimals in
// the default locale, e.g. "Bilgi: %45  İndirilen: 1,50/3,33 Mb".
QString transferProgressText(std::int64_t received, std::int64_t size);

// "Hata: " + the error's class + ": " + its message; the class is the server's for an error answer,
// otherwise the C++ type without its namespaces.
QString classifiedErrorText(const std::exception& error);

} // namespace zelvan
