/*
 * Turns the server's error cases into RemoteError answers and resolves the account an operation
 * works for against the caller's principal. account() applies the principal's rule and, for type
 * 2, also requires the cari row; accountOf() and checkSameAccount() read the CARINO of an identity
 * record.
 */
#include "server/dispatch/OpContext.h"

#include "remote/RemoteError.h"

namespace zelvan::server {

void invalidArgument(const std::string& parameter)
{
    throw RemoteError("EInvalidArguments", "Geçersiz değer: " + parameter);
}

void invalidValue(const std::string& message)
{
    throw RemoteError("EInvalidArguments", message);
}

void accessDenied(const std::string& message)
{
    throw RemoteError("EAccessDenied", message);
}

void recordDenied()
{
    throw RemoteError("EAccessDenied", "Bu kayıt için yetkiniz yok.");
}

const Principal& OpContext::principal() const
{
    if (!connection.principal)
        throw RemoteError("ESessionRequired", "Oturum açılmamış. Lütfen giriş yapınız.");
    return *connection.principal;
}

std::int32_t OpContext::account(std::int32_t carino) const
{
    if (carino <= 0)
        invalidValue("Cari seçilmedi.");
    const Principal& p = principal();
    bool permitted = p.mayUseAccount(carino);
    // Type 2 may use any positive number, so only here does the database confirm the account
    // exists.
    if (permitted && p.userType == 2) {
        Storage::Lease r = storage.reader();
        permitted = r->queryInteger("SELECT 1 FROM cari WHERE id = ?1", carino).has_value();
    }
    if (!permitted)
        accessDenied("Bu cari hesap için yetkiniz yok: " + std::to_string(carino));
    return carino;
}

std::int32_t OpContext::accountOf(const TSonucBilgisi* record) const
{
    const Principal& p = principal();
    const std::int32_t named = record ? record->CARINO() : 0;
    // A record naming no account falls back to the home account, except for types 1 and 2, who
    // have to name one.
    if (named == 0) {
        if (p.worksOnBehalf())
            invalidValue("Cari seçilmedi.");
        return p.account;
    }
    return account(named);
}

void OpContext::checkSameAccount(const TSonucBilgisi* record, std::int32_t carino) const
{
    // A record naming no account (0) passes.
    if (record && record->CARINO() != 0 && record->CARINO() != carino)
        invalidArgument("CARINO");
}

} // namespace zelvan::server
