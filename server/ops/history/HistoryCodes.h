#pragma once
#include <array>
#include <cstdint>
#include <string_view>

// Code lists of orders and statements (operations.md 1.5).
namespace zelvan::server {

// siparis.durum
enum OrderState : int {
    Received = 1,
    Seen = 2,
    Approved = 3,
    PartlyPrepared = 4,
    Prepared = 5,
    Dispatched = 6,
    Completed = 7,
    Cancelled = 8,
};

inline constexpr std::array<std::string_view, 8> OrderStateTexts{
    "Alındı", "Görüldü", "Onaylandı", "Parçalı Hazırlandı",
    "Hazırlandı", "Sevk Edildi", "Tamamlandı", "İptal Edildi",
};

constexpr std::string_view orderStateText(std::int64_t state)
{
    return state >= Received && state <= Cancelled ? OrderStateTexts[static_cast<std::size_t>(state - 1)] : "";
}

// cari_hareket.tur; 1 "Devir" is made by the statement, never stored.
struct MovementType {
    int code;
    std::string_view text;
    bool numbered; // IDNO is the invoice, collection or payment number
};

inline constexpr std::array<MovementType, 7> MovementTypes{{
    {1, "Devir", false},
    {2, "Açılış Fişi", false},
    {3, "Satış Faturası", true},
    {4, "Satış İade Faturası", true},
    {5, "Tahsilat", true},
    {6, "Tediye", true},
    {7, "Virman", false},
}};

// The types the operations pick out by code.
enum MovementCode : int {
    CarriedOver = 1,
    SalesInvoice = 3,
    ReturnInvoice = 4,
    Collection = 5,
    Payment = 6,
};

constexpr MovementType movementType(std::int64_t code)
{
    for (const MovementType& t : MovementTypes)
        if (t.code == code)
            return t;
    return {0, "", false};
}

// Mark of a balance (debits − credits): "B" the customer owes, "A" in credit, " " settled.
constexpr std::string_view balanceMark(std::int64_t balance)
{
    return balance > 0 ? "B" : balance < 0 ? "A" : " ";
}

} // namespace zelvan::server
