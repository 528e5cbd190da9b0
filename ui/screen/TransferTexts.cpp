/*
 * Builds two status texts. The first is a download progress line from byte counts. The second is
 * an error line that names the exception's class, taken from the server for a RemoteError and
 * otherwise demangled from the C++ type.
 */
#include "ui/screen/TransferTexts.h"

#include "remote/RemoteError.h"

#include <QLocale>

#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <typeinfo>

namespace zelvan {

QString transferProgressText(std::int64_t received, std::int64_t size)
{
    // Integer division truncates, so 450 of 1000 bytes gives 45; a size of 0 or less gives 0
    // instead of dividing by zero.
    const std::int64_t percent = size > 0 ? (100 * received) / size : 0;
    QLocale locale;
    // Without group separators a large size reads as one run of digits with the locale's decimal
    // mark.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    const auto mebibytes = [&](std::int64_t bytes) {
        return locale.toString(static_cast<double>(bytes) / 1024.0 / 1024.0, 'f', 2);
    };
    return QStringLiteral("Bilgi: %") + QStringLiteral("%1  İndirilen: %2/%3").arg(percent).arg(mebibytes(received), mebibytes(size))
         + QStringLiteral(" Mb");
}

QString classifiedErrorText(const std::exception& error)
{
    QString name;
    if (const auto* remote = dynamic_cast<const RemoteError*>(&error)) {
        name = QString::fromStdString(remote->className());
    } else {
        const char* mangled = typeid(error).name();
        int status = 0;
        // On success __cxa_demangle returns a malloc'd buffer; any nonzero status falls back to
        // the raw mangled name.
        char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
        std::string full = status == 0 && demangled ? demangled : mangled;
        // std::free does nothing with a null pointer, so the failed case needs no check.
        std::free(demangled);
        // Only the text after the last "::" stays, so "std::runtime_error" becomes
        // "runtime_error".
        if (const std::size_t colon = full.rfind("::"); colon != std::string::npos)
            full.erase(0, colon + 2);
        name = QString::fromStdString(full);
    }
    return QStringLiteral("Hata: ") + name + QStringLiteral(": ") + QString::fromUtf8(error.what());
}

} // namespace zelvan
