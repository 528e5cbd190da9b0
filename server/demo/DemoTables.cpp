/*
 * Holds the fixed reference tables the demo data are drawn from: brands, part kinds, vehicles with
 * their engines, part-number patterns, provinces with districts, and pools of name pieces for
 * people and firms. Every table is a constexpr array in an anonymous namespace, and the tables
 * refer to one another either by span or by index. A PartKind row points at a brand-index list, a
 * position set and a variant list defined above it, and a Vehicle row points at its engine list.
 * The exported functions at the end hand out read-only spans over these arrays, and departmentName
 * gives each department its label.
 */
#include "server/demo/DemoTables.h"

#include <array>

namespace zelvan::server::demo {

namespace {

using D = Department;

// Brands in a fixed order that the brand lists below refer to by position, so inserting, removing
// or reordering an entry here silently changes which brand every list names. Each entry pairs a
// name with a two-letter string, and the two-letter strings are all distinct.
constexpr std::array<Brand, 24> Brands{{
    {"TORKAN", "TK"},         {"KARAYEL", "KY"},          {"EGEPAR", "EG"},          {"DORUKSAN", "DS"},
    {"YILPAR", "YP"},         {"ANKAFREN", "AF"},         {"BOZOK FİLTRE", "BF"},    {"TUNÇEL", "TN"},
    {"KIZILIRMAK RULMAN", "KR"}, {"AKÇAY KAUÇUK", "AK"},  {"MERMERPAR", "MP"},       {"SARP OTOMOTİV", "SO"},
    {"ÇINAR AMORTİSÖR", "CA"}, {"GÖKSU ELEKTRİK", "GE"}, {"KUZEYPAR", "KP"},        {"ASLANKOL", "AS"},
    {"ERGİN CONTA", "EC"},    {"ALTAY DEBRİYAJ", "AD"},   {"KAYA ŞANZIMAN", "KS"},   {"NAZAR RADYATÖR", "NR"},
    {"POYRAZ SOĞUTMA", "PS"}, {"İLKE PARÇA", "IP"},       {"MAVİ HORTUM", "MH"},     {"ZELPAR", "ZP"},
}};
// Index of the last entry of Brands, so that the lists below can name it without a bare 23. It has
// to be kept in step if Brands changes length or order.
constexpr std::size_t Zelpar = 23; // the distributor's own brand

// Brands by the parts they make (indexes into Brands).
constexpr std::array<std::size_t, 5> BrakeBrands{5, 0, 1, 4, Zelpar};
// Each list holds indexes into Brands, and all of them must stay below 24. FilterBrands, for
// example, names entries 6, 0, 2 and 23, the last being Zelpar. Most lists end with Zelpar.
constexpr std::array<std::size_t, 4> FilterBrands{6, 0, 2, Zelpar};
// Lists may be as short as three entries. The span stored in a PartKind row carries the length, so
// the lists do not need matching sizes.
constexpr std::array<std::size_t, 3> ShockBrands{12, 15, Zelpar};
constexpr std::array<std::size_t, 4> SteeringBrands{15, 3, 14, Zelpar};
constexpr std::array<std::size_t, 3> RubberBrands{9, 14, Zelpar};
constexpr std::array<std::size_t, 3> BearingBrands{8, 7, Zelpar};
constexpr std::array<std::size_t, 4> ClutchBrands{17, 18, 11, Zelpar};
constexpr std::array<std::size_t, 4> BeltBrands{3, 7, 2, Zelpar};
constexpr std::array<std::size_t, 3> CoolingBrands{19, 20, Zelpar};
// HoseBrands leaves out Zelpar. The radiator hose kind is the only row that uses it, so that kind
// never refers to index 23.
constexpr std::array<std::size_t, 3> HoseBrands{22, 20, 9};
constexpr std::array<std::size_t, 3> GasketBrands{16, 10, Zelpar};
constexpr std::array<std::size_t, 4> ElectricBrands{13, 21, 11, Zelpar};
// LightBrands also lacks Zelpar. It serves the headlamp, tail lamp and wiper blade kinds.
constexpr std::array<std::size_t, 3> LightBrands{21, 14, 4};
// FluidBrands is the only list that puts Zelpar first instead of last. It serves the three fluid
// kinds at the end of Kinds.
constexpr std::array<std::size_t, 3> FluidBrands{Zelpar, 10, 2};

// Position sets for part kinds. Each entry has two short Turkish words, either of which may be
// empty, followed by an English label that combines them. FrontRear leaves the second word empty
// in both entries.
constexpr std::array<Position, 2> FrontRear{{{"ÖN", "", "FRONT"}, {"ARKA", "", "REAR"}}};
// A one-entry set, used by the brake drum kind, whose only position is rear.
constexpr std::array<Position, 1> Rear{{{"ARKA", "", "REAR"}}};
// Side only, with the first word empty. It is used by the ball joint, tie rod end, engine mount,
// headlamp and tail lamp kinds.
constexpr std::array<Position, 2> LeftRight{{{"", "SAĞ", "RIGHT"}, {"", "SOL", "LEFT"}}};
// Front axle only, split by side. It is used by the control arm and stabiliser link kinds.
constexpr std::array<Position, 2> FrontLeftRight{{{"ÖN", "SAĞ", "FRONT RIGHT"}, {"ÖN", "SOL", "FRONT LEFT"}}};
// All four combinations of axle and side. The brake hose kind is the only row that uses it.
constexpr std::array<Position, 4> Corners{{{"ÖN", "SAĞ", "FRONT RIGHT"},
                                           {"ÖN", "SOL", "FRONT LEFT"},
                                           {"ARKA", "SAĞ", "REAR RIGHT"},
                                           {"ARKA", "SOL", "REAR LEFT"}}};
// Two entries with the second word empty. The radiator hose kind is the only row that uses them.
constexpr std::array<Position, 2> UpperLower{{{"ÜST", "", "UPPER"}, {"ALT", "", "LOWER"}}};
// Two entries with the first word empty and a longer second word. The CV joint boot kit kind is
// the only row that uses them.
constexpr std::array<Position, 2> Sides{{{"", "TEKER TARAFI", "WHEEL SIDE"}, {"", "ŞANZIMAN TARAFI", "GEARBOX SIDE"}}};

// Variant lists for the fluid kinds. Each string is a complete description, including its pack
// size. Only the three fluid rows at the end of Kinds pass a variant list; every other row passes
// {} in that slot, which gives an empty span.
constexpr std::array<std::string_view, 6> Oils{"5W-30 SENTETİK 4 LT", "5W-40 SENTETİK 4 LT", "10W-40 YARI SENTETİK 4 LT",
                                               "15W-40 MİNERAL 7 LT",  "0W-20 SENTETİK 1 LT", "10W-40 YARI SENTETİK 1 LT"};
// Like Oils, these are whole display strings. The decimal comma in one of them is text, not a
// number this code reads.
constexpr std::array<std::string_view, 4> Coolants{"KIRMIZI 3 LT", "MAVİ 3 LT", "YEŞİL 16 LT", "-37 DERECE 1,5 LT"};
constexpr std::array<std::string_view, 3> BrakeFluids{"DOT 4 1 LT", "DOT 4 0,5 LT", "DOT 5.1 1 LT"};

// Department masks built by OR-ing bit() values. Road covers car, light commercial and heavy,
// leaving agricultural out. Each row of Kinds takes Road, Cars or AllDepartments in its department
// slot.
constexpr int Road = bit(D::Car) | bit(D::LightCommercial) | bit(D::Heavy);
// Cars covers just car and light commercial. It is carried, for example, by the cabin air filter,
// strut mount, timing belt kit and spark plug rows.
constexpr int Cars = bit(D::Car) | bit(D::LightCommercial);

// The part kinds, one per row. A row refers by span to a position set, a brand list and a variant
// list declared above, so those arrays must be defined before this one, and an empty {} yields an
// empty span. The declared size of 40 matches the row count. With fewer rows the remainder would
// be value-initialized; with more rows the code would not compile. In every row, the first of the
// two integers before the Shape is smaller than the second.
constexpr std::array<PartKind, 40> Kinds{{
    {"FREN BALATASI", "BRAKE PAD SET", "FREN SİSTEMİ", "BALATA", "FRN-01", FrontRear, false, "TAKIM", 350, 2800, Shape::Pad, BrakeBrands, 10, AllDepartments, {}},
    {"FREN DİSKİ", "BRAKE DISC", "FREN SİSTEMİ", "DİSK", "FRN-02", FrontRear, false, "ADET", 600, 5200, Shape::Disc, BrakeBrands, 7, Road, {}},
    {"FREN KAMPANASI", "BRAKE DRUM", "FREN SİSTEMİ", "KAMPANA", "FRN-03", Rear, false, "ADET", 700, 4500, Shape::Disc, BrakeBrands, 3, Road, {}},
    {"FREN HORTUMU", "BRAKE HOSE", "FREN SİSTEMİ", "HORTUM", "FRN-05", Corners, false, "ADET", 120, 650, Shape::Hose, BrakeBrands, 3, Road, {}},
    {"FREN ANA MERKEZİ", "BRAKE MASTER CYLINDER", "FREN SİSTEMİ", "MERKEZ", "FRN-06", {}, false, "ADET", 1200, 6500, Shape::Filter, BrakeBrands, 2, AllDepartments, {}},
    {"YAĞ FİLTRESİ", "OIL FILTER", "FİLTRE", "YAĞ FİLTRESİ", "FLT-01", {}, true, "ADET", 90, 650, Shape::Filter, FilterBrands, 10, AllDepartments, {}},
    {"HAVA FİLTRESİ", "AIR FILTER", "FİLTRE", "HAVA FİLTRESİ", "FLT-02", {}, true, "ADET", 120, 900, Shape::Box, FilterBrands, 8, AllDepartments, {}},
    {"YAKIT FİLTRESİ", "FUEL FILTER", "FİLTRE", "YAKIT FİLTRESİ", "FLT-03", {}, true, "ADET", 150, 1400, Shape::Filter, FilterBrands, 6, AllDepartments, {}},
    {"POLEN FİLTRESİ", "CABIN AIR FILTER", "FİLTRE", "POLEN FİLTRESİ", "FLT-04", {}, false, "ADET", 90, 600, Shape::Box, FilterBrands, 5, Cars, {}},
    {"AMORTİSÖR", "SHOCK ABSORBER", "SÜSPANSİYON", "AMORTİSÖR", "SUS-01", FrontRear, false, "ADET", 900, 7500, Shape::Spring, ShockBrands, 8, Road, {}},
    {"AMORTİSÖR TAKOZU", "STRUT MOUNT", "SÜSPANSİYON", "TAKOZ", "SUS-02", FrontRear, false, "ADET", 250, 1500, Shape::Joint, RubberBrands, 4, Cars, {}},
    {"SALINCAK", "CONTROL ARM", "ÖN DÜZEN", "SALINCAK", "OND-01", FrontLeftRight, false, "ADET", 700, 4200, Shape::Joint, SteeringBrands, 6, Cars, {}},
    {"ROTİL", "BALL JOINT", "ÖN DÜZEN", "ROTİL", "OND-02", LeftRight, false, "ADET", 180, 1200, Shape::Joint, SteeringBrands, 5, Road, {}},
    {"ROT BAŞI", "TIE ROD END", "ÖN DÜZEN", "ROT", "OND-03", LeftRight, false, "ADET", 200, 1300, Shape::Joint, SteeringBrands, 5, AllDepartments, {}},
    {"Z ROT", "STABILISER LINK", "ÖN DÜZEN", "Z ROT", "OND-04", FrontLeftRight, false, "ADET", 200, 950, Shape::Joint, SteeringBrands, 4, Cars, {}},
    {"VİRAJ DEMİR LASTİĞİ", "STABILISER BUSH", "ÖN DÜZEN", "BURÇ", "OND-05", FrontRear, false, "ÇİFT", 80, 450, Shape::Bearing, RubberBrands, 3, Road, {}},
    {"AKS KÖRÜĞÜ", "CV JOINT BOOT KIT", "AKTARMA", "KÖRÜK", "AKT-01", Sides, false, "TAKIM", 150, 900, Shape::Can, RubberBrands, 3, Cars, {}},
    {"BOJİ RULMANI", "WHEEL BEARING", "RULMAN", "BOJİ", "RUL-01", FrontRear, false, "ADET", 450, 3200, Shape::Bearing, BearingBrands, 6, AllDepartments, {}},
    {"DEBRİYAJ SETİ", "CLUTCH KIT", "DEBRİYAJ", "SET", "DEB-01", {}, true, "TAKIM", 2200, 14500, Shape::Disc, ClutchBrands, 5, AllDepartments, {}},
    {"DEBRİYAJ RULMANI", "CLUTCH RELEASE BEARING", "DEBRİYAJ", "RULMAN", "DEB-02", {}, true, "ADET", 350, 2400, Shape::Bearing, ClutchBrands, 3, AllDepartments, {}},
    {"TRİGER SETİ", "TIMING BELT KIT", "MOTOR", "TRİGER", "MOT-01", {}, true, "TAKIM", 1200, 7500, Shape::Belt, BeltBrands, 5, Cars, {}},
    {"KANALLI KAYIŞ", "POLY V-BELT", "MOTOR", "KAYIŞ", "MOT-02", {}, true, "ADET", 120, 750, Shape::Belt, BeltBrands, 4, AllDepartments, {}},
    {"MOTOR TAKOZU", "ENGINE MOUNT", "MOTOR", "TAKOZ", "MOT-03", LeftRight, true, "ADET", 450, 2600, Shape::Joint, RubberBrands, 3, Road, {}},
    {"DEVİRDAİM POMPASI", "WATER PUMP", "SOĞUTMA", "POMPA", "SOG-01", {}, true, "ADET", 700, 4800, Shape::Gear, CoolingBrands, 4, AllDepartments, {}},
    {"RADYATÖR", "RADIATOR", "SOĞUTMA", "RADYATÖR", "SOG-02", {}, true, "ADET", 1500, 9500, Shape::Box, CoolingBrands, 4, AllDepartments, {}},
    {"TERMOSTAT", "THERMOSTAT", "SOĞUTMA", "TERMOSTAT", "SOG-03", {}, true, "ADET", 200, 1400, Shape::Plug, CoolingBrands, 3, AllDepartments, {}},
    {"RADYATÖR HORTUMU", "RADIATOR HOSE", "SOĞUTMA", "HORTUM", "SOG-04", UpperLower, true, "ADET", 150, 900, Shape::Hose, HoseBrands, 4, AllDepartments, {}},
    {"SİLİNDİR KAPAK CONTASI", "CYLINDER HEAD GASKET", "CONTA", "KAPAK CONTASI", "CON-01", {}, true, "ADET", 450, 3200, Shape::Box, GasketBrands, 4, AllDepartments, {}},
    {"KARTER CONTASI", "OIL SUMP GASKET", "CONTA", "KARTER", "CON-02", {}, true, "ADET", 90, 550, Shape::Box, GasketBrands, 2, AllDepartments, {}},
    {"ATEŞLEME BUJİSİ", "SPARK PLUG", "ELEKTRİK", "BUJİ", "ELK-01", {}, true, "ADET", 90, 650, Shape::Plug, ElectricBrands, 4, Cars, {}},
    {"KIZDIRMA BUJİSİ", "GLOW PLUG", "ELEKTRİK", "BUJİ", "ELK-02", {}, true, "ADET", 180, 900, Shape::Plug, ElectricBrands, 3, AllDepartments, {}},
    {"ATEŞLEME BOBİNİ", "IGNITION COIL", "ELEKTRİK", "BOBİN", "ELK-03", {}, true, "ADET", 600, 3500, Shape::Plug, ElectricBrands, 3, Cars, {}},
    {"ŞARJ DİNAMOSU", "ALTERNATOR", "ELEKTRİK", "ŞARJ", "ELK-04", {}, true, "ADET", 3500, 14800, Shape::Gear, ElectricBrands, 3, AllDepartments, {}},
    {"MARŞ MOTORU", "STARTER MOTOR", "ELEKTRİK", "MARŞ", "ELK-05", {}, true, "ADET", 3000, 13500, Shape::Gear, ElectricBrands, 3, AllDepartments, {}},
    {"FAR", "HEADLAMP", "AYDINLATMA", "FAR", "AYD-01", LeftRight, false, "ADET", 1200, 12000, Shape::Lamp, LightBrands, 4, AllDepartments, {}},
    {"STOP LAMBASI", "TAIL LAMP", "AYDINLATMA", "STOP", "AYD-02", LeftRight, false, "ADET", 600, 5500, Shape::Lamp, LightBrands, 3, Road, {}},
    {"SİLECEK SÜPÜRGESİ", "WIPER BLADE SET", "KAROSER", "SİLECEK", "KAR-01", FrontRear, false, "TAKIM", 120, 650, Shape::Belt, LightBrands, 3, Road, {}},
    {"MOTOR YAĞI", "ENGINE OIL", "YAĞ VE KİMYASAL", "MOTOR YAĞI", "KIM-01", {}, false, "LT", 180, 950, Shape::Can, FluidBrands, 3, AllDepartments, Oils},
    {"ANTİFRİZ", "ANTIFREEZE", "YAĞ VE KİMYASAL", "ANTİFRİZ", "KIM-02", {}, false, "LT", 90, 400, Shape::Can, FluidBrands, 2, AllDepartments, Coolants},
    {"FREN HİDROLİĞİ", "BRAKE FLUID", "YAĞ VE KİMYASAL", "HİDROLİK", "KIM-03", {}, false, "LT", 60, 350, Shape::Can, FluidBrands, 1, AllDepartments, BrakeFluids},
}};

// Engines of the vehicles.
constexpr std::array<std::string_view, 3> EgeaEngines{"1.3 MULTIJET", "1.4 FIRE", "1.6 MULTIJET"};
// Engine lists per vehicle model, holding one to three strings each. A Vehicle row stores a span
// over one of them, so lists of different lengths sit side by side. One list can also serve
// several rows, as DobloEngines does for two rows of Vehicles.
constexpr std::array<std::string_view, 2> LineaEngines{"1.3 MULTIJET", "1.4 FIRE"};
constexpr std::array<std::string_view, 2> DobloEngines{"1.3 MULTIJET", "1.6 MULTIJET"};
constexpr std::array<std::string_view, 2> FiorinoEngines{"1.3 MULTIJET", "1.4 FIRE"};
constexpr std::array<std::string_view, 2> DucatoEngines{"2.3 MULTIJET", "2.2 MULTIJET"};
constexpr std::array<std::string_view, 3> Clio4Engines{"1.5 DCI", "0.9 TCE", "1.2 16V"};
constexpr std::array<std::string_view, 2> Clio5Engines{"1.0 TCE", "1.5 BLUE DCI"};
constexpr std::array<std::string_view, 2> Megane3Engines{"1.5 DCI", "1.6 16V"};
constexpr std::array<std::string_view, 2> Megane4Engines{"1.5 DCI", "1.3 TCE"};
constexpr std::array<std::string_view, 2> FluenceEngines{"1.5 DCI", "1.6 16V"};
constexpr std::array<std::string_view, 2> SymbolEngines{"1.2 16V", "1.5 DCI"};
constexpr std::array<std::string_view, 1> KangooEngines{"1.5 DCI"};
constexpr std::array<std::string_view, 3> DusterEngines{"1.5 DCI", "1.6 16V", "1.3 TCE"};
constexpr std::array<std::string_view, 2> SanderoEngines{"0.9 TCE", "1.0 TCE"};
constexpr std::array<std::string_view, 3> PassatB7Engines{"1.6 TDI", "2.0 TDI", "1.4 TSI"};
constexpr std::array<std::string_view, 3> PassatB8Engines{"1.6 TDI", "2.0 TDI", "1.5 TSI"};
constexpr std::array<std::string_view, 3> GolfEngines{"1.6 TDI", "1.4 TSI", "1.2 TSI"};
constexpr std::array<std::string_view, 3> PoloEngines{"1.4 TDI", "1.0 TSI", "1.6 TDI"};
constexpr std::array<std::string_view, 2> JettaEngines{"1.6 TDI", "1.4 TSI"};
constexpr std::array<std::string_view, 2> CaddyEngines{"1.6 TDI", "2.0 TDI"};
constexpr std::array<std::string_view, 2> TransporterEngines{"2.0 TDI", "2.5 TDI"};
constexpr std::array<std::string_view, 3> FocusEngines{"1.6 TDCI", "1.5 TDCI", "1.6 TI-VCT"};
constexpr std::array<std::string_view, 3> FiestaEngines{"1.4 TDCI", "1.25 DURATEC", "1.0 ECOBOOST"};
constexpr std::array<std::string_view, 2> ConnectEngines{"1.5 TDCI", "1.8 TDCI"};
constexpr std::array<std::string_view, 2> TransitEngines{"2.2 TDCI", "2.0 ECOBLUE"};
constexpr std::array<std::string_view, 2> CourierEngines{"1.5 TDCI", "1.0 ECOBOOST"};
constexpr std::array<std::string_view, 3> CorollaEngines{"1.4 D-4D", "1.6 VALVEMATIC", "1.8 HYBRID"};
constexpr std::array<std::string_view, 3> YarisEngines{"1.0 VVT-I", "1.33 DUAL VVT-I", "1.5 HYBRID"};
constexpr std::array<std::string_view, 2> HiluxEngines{"2.4 D-4D", "2.5 D-4D"};
constexpr std::array<std::string_view, 2> I20Engines{"1.4 CRDI", "1.2 MPI"};
constexpr std::array<std::string_view, 2> AccentEngines{"1.6 CRDI", "1.4 CVVT"};
constexpr std::array<std::string_view, 2> TucsonEngines{"1.6 CRDI", "1.6 T-GDI"};
constexpr std::array<std::string_view, 3> AstraJEngines{"1.3 CDTI", "1.6 CDTI", "1.4 TURBO"};
constexpr std::array<std::string_view, 2> AstraKEngines{"1.6 CDTI", "1.4 TURBO"};
constexpr std::array<std::string_view, 2> CorsaEngines{"1.3 CDTI", "1.2 TWINPORT"};
constexpr std::array<std::string_view, 2> InsigniaEngines{"2.0 CDTI", "1.6 TURBO"};
constexpr std::array<std::string_view, 2> P301Engines{"1.6 HDI", "1.2 VTI"};
constexpr std::array<std::string_view, 2> P308Engines{"1.6 HDI", "1.2 PURETECH"};
constexpr std::array<std::string_view, 2> P3008Engines{"1.5 BLUEHDI", "1.6 THP"};
constexpr std::array<std::string_view, 1> PartnerEngines{"1.6 HDI"};
constexpr std::array<std::string_view, 1> BoxerEngines{"2.2 HDI"};
constexpr std::array<std::string_view, 2> ElyseeEngines{"1.6 HDI", "1.2 VTI"};
constexpr std::array<std::string_view, 2> BerlingoEngines{"1.6 HDI", "1.5 BLUEHDI"};
constexpr std::array<std::string_view, 2> CivicFcEngines{"1.6 I-VTEC", "1.6 I-DTEC"};
constexpr std::array<std::string_view, 3> OctaviaEngines{"1.6 TDI", "1.4 TSI", "1.0 TSI"};
constexpr std::array<std::string_view, 3> QashqaiEngines{"1.5 DCI", "1.6 DCI", "1.2 DIG-T"};
constexpr std::array<std::string_view, 2> SportageEngines{"1.6 CRDI", "1.6 T-GDI"};
constexpr std::array<std::string_view, 2> RioEngines{"1.4 CRDI", "1.25 CVVT"};
// Not every list uses a displacement followed by a family name. This one holds model designations,
// and the heavy-vehicle lists below hold engine codes. The strings are only stored and handed out
// here, never parsed.
constexpr std::array<std::string_view, 2> BmwEngines{"320D", "316I"};
constexpr std::array<std::string_view, 2> W205Engines{"C200 D", "C180"};
constexpr std::array<std::string_view, 2> SprinterEngines{"2.2 CDI", "2.1 CDI"};
constexpr std::array<std::string_view, 2> ActrosEngines{"OM 471", "OM 501"};
constexpr std::array<std::string_view, 1> AxorEngines{"OM 457"};
constexpr std::array<std::string_view, 1> CargoEngines{"ECOTORQ 9.0"};
constexpr std::array<std::string_view, 2> TgsEngines{"D2066", "D2676"};
constexpr std::array<std::string_view, 1> StralisEngines{"CURSOR 11"};
// TractorEngines and TractorEngines4 differ only in cylinder count. Two of the three tractor rows
// use TractorEngines4 and one uses TractorEngines.
constexpr std::array<std::string_view, 1> TractorEngines{"3 SİLİNDİR"};
constexpr std::array<std::string_view, 1> TractorEngines4{"4 SİLİNDİR"};

// Vehicles given as make, model, engine list, production years as text, and department. Make and
// model alone do not identify a row, since one model appears twice with different year ranges and
// a shared engine list. Heavy appears only in the five rows before the last three, and
// Agricultural only in the last three. The declared size of 60 matches the row count.
constexpr std::array<Vehicle, 60> Vehicles{{
    {"FIAT", "EGEA SEDAN", EgeaEngines, "2016-2023", D::Car},
    {"FIAT", "LINEA", LineaEngines, "2007-2015", D::Car},
    {"FIAT", "DOBLO", DobloEngines, "2010-2015", D::LightCommercial},
    {"FIAT", "DOBLO", DobloEngines, "2016-2022", D::LightCommercial},
    {"FIAT", "FIORINO", FiorinoEngines, "2008-2022", D::LightCommercial},
    {"FIAT", "DUCATO", DucatoEngines, "2006-2022", D::LightCommercial},
    {"RENAULT", "CLIO IV", Clio4Engines, "2012-2019", D::Car},
    {"RENAULT", "CLIO V", Clio5Engines, "2019-2024", D::Car},
    {"RENAULT", "MEGANE III", Megane3Engines, "2008-2016", D::Car},
    {"RENAULT", "MEGANE IV", Megane4Engines, "2016-2023", D::Car},
    {"RENAULT", "FLUENCE", FluenceEngines, "2010-2016", D::Car},
    {"RENAULT", "SYMBOL", SymbolEngines, "2013-2020", D::Car},
    {"RENAULT", "KANGOO", KangooEngines, "2008-2021", D::LightCommercial},
    {"DACIA", "DUSTER", DusterEngines, "2010-2023", D::Car},
    {"DACIA", "SANDERO", SanderoEngines, "2012-2022", D::Car},
    {"VOLKSWAGEN", "PASSAT B7", PassatB7Engines, "2010-2014", D::Car},
    {"VOLKSWAGEN", "PASSAT B8", PassatB8Engines, "2015-2023", D::Car},
    {"VOLKSWAGEN", "GOLF VII", GolfEngines, "2012-2020", D::Car},
    {"VOLKSWAGEN", "POLO", PoloEngines, "2014-2022", D::Car},
    {"VOLKSWAGEN", "JETTA", JettaEngines, "2011-2018", D::Car},
    {"VOLKSWAGEN", "CADDY", CaddyEngines, "2010-2020", D::LightCommercial},
    {"VOLKSWAGEN", "TRANSPORTER T5", TransporterEngines, "2003-2015", D::LightCommercial},
    {"FORD", "FOCUS III", FocusEngines, "2011-2018", D::Car},
    {"FORD", "FIESTA", FiestaEngines, "2009-2017", D::Car},
    {"FORD", "TRANSIT CONNECT", ConnectEngines, "2013-2022", D::LightCommercial},
    {"FORD", "TRANSIT", TransitEngines, "2014-2023", D::LightCommercial},
    {"FORD", "COURIER", CourierEngines, "2014-2023", D::LightCommercial},
    {"TOYOTA", "COROLLA", CorollaEngines, "2013-2023", D::Car},
    {"TOYOTA", "YARIS", YarisEngines, "2011-2020", D::Car},
    {"TOYOTA", "HILUX", HiluxEngines, "2005-2022", D::LightCommercial},
    {"HYUNDAI", "I20", I20Engines, "2014-2020", D::Car},
    {"HYUNDAI", "ACCENT BLUE", AccentEngines, "2011-2018", D::Car},
    {"HYUNDAI", "TUCSON", TucsonEngines, "2015-2021", D::Car},
    {"OPEL", "ASTRA J", AstraJEngines, "2010-2015", D::Car},
    {"OPEL", "ASTRA K", AstraKEngines, "2015-2021", D::Car},
    {"OPEL", "CORSA D", CorsaEngines, "2006-2014", D::Car},
    {"OPEL", "INSIGNIA", InsigniaEngines, "2009-2017", D::Car},
    {"PEUGEOT", "301", P301Engines, "2012-2020", D::Car},
    {"PEUGEOT", "308", P308Engines, "2013-2021", D::Car},
    {"PEUGEOT", "3008", P3008Engines, "2016-2023", D::Car},
    {"PEUGEOT", "PARTNER", PartnerEngines, "2008-2018", D::LightCommercial},
    {"PEUGEOT", "BOXER", BoxerEngines, "2006-2020", D::LightCommercial},
    {"CITROEN", "C-ELYSEE", ElyseeEngines, "2012-2020", D::Car},
    {"CITROEN", "BERLINGO", BerlingoEngines, "2008-2023", D::LightCommercial},
    {"HONDA", "CIVIC FC5", CivicFcEngines, "2016-2021", D::Car},
    {"SKODA", "OCTAVIA", OctaviaEngines, "2013-2020", D::Car},
    {"NISSAN", "QASHQAI", QashqaiEngines, "2014-2021", D::Car},
    {"KIA", "SPORTAGE", SportageEngines, "2016-2021", D::Car},
    {"KIA", "RIO", RioEngines, "2011-2017", D::Car},
    {"BMW", "3 SERİ F30", BmwEngines, "2012-2019", D::Car},
    {"MERCEDES", "C SERİSİ W205", W205Engines, "2014-2021", D::Car},
    {"MERCEDES", "SPRINTER", SprinterEngines, "2006-2018", D::LightCommercial},
    {"MERCEDES", "ACTROS", ActrosEngines, "2012-2023", D::Heavy},
    {"MERCEDES", "AXOR", AxorEngines, "2005-2014", D::Heavy},
    {"FORD", "CARGO 1846T", CargoEngines, "2012-2023", D::Heavy},
    {"MAN", "TGS", TgsEngines, "2008-2020", D::Heavy},
    {"IVECO", "STRALIS", StralisEngines, "2007-2019", D::Heavy},
    {"NEW HOLLAND", "TD75D", TractorEngines4, "2004-2016", D::Agricultural},
    {"MASSEY FERGUSON", "240", TractorEngines, "1998-2015", D::Agricultural},
    {"TÜMOSAN", "8105", TractorEngines4, "2006-2020", D::Agricultural},
}};

constexpr std::array<std::string_view, 12> OemPatterns{
    "# ### ### ###", "#### ###",  "#####-AA###", "AA## ### ###", "### ### ### A", "#### ## ####",
    "##.###.###",    "######-##", "##### A####", "A### ### ##",  "### ###-###",   "#######A",
};

// District lists exist only for the provinces that have more than one district. Every other
// province shares Centre.
constexpr std::array<std::string_view, 2> AnkaraDistricts{"Ostim", "Yenimahalle"};
constexpr std::array<std::string_view, 4> IstanbulDistricts{"Bayrampaşa", "İkitelli", "Kartal", "Ümraniye"};
constexpr std::array<std::string_view, 2> IzmirDistricts{"Bornova", "Karabağlar"};
constexpr std::array<std::string_view, 2> BursaDistricts{"Nilüfer", "Osmangazi"};
constexpr std::array<std::string_view, 2> KonyaDistricts{"Karatay", "Selçuklu"};
constexpr std::array<std::string_view, 2> AntalyaDistricts{"Kepez", "Muratpaşa"};
constexpr std::array<std::string_view, 2> AdanaDistricts{"Seyhan", "Yüreğir"};
constexpr std::array<std::string_view, 2> GaziantepDistricts{"Şehitkamil", "Şahinbey"};
constexpr std::array<std::string_view, 2> KocaeliDistricts{"İzmit", "Gebze"};
constexpr std::array<std::string_view, 2> SamsunDistricts{"İlkadım", "Atakum"};
constexpr std::array<std::string_view, 2> KayseriDistricts{"Melikgazi", "Kocasinan"};
// A single-district list shared by every province that has no list of its own above.
constexpr std::array<std::string_view, 1> Centre{"Merkez"};

// The 81 provinces, each given as a name, a three-digit string, a district span and an integer.
// The integer ranges from 1 up to 140, the largest being İstanbul's. The rows are spread three to
// a line purely for layout, and that spacing carries no meaning.
constexpr std::array<Province, 81> Provinces{{
    {"Adana", "322", AdanaDistricts, 30},      {"Adıyaman", "416", Centre, 4},      {"Afyonkarahisar", "272", Centre, 6},
    {"Ağrı", "472", Centre, 2},                {"Amasya", "358", Centre, 3},        {"Ankara", "312", AnkaraDistricts, 70},
    {"Antalya", "242", AntalyaDistricts, 30},  {"Artvin", "466", Centre, 2},        {"Aydın", "256", Centre, 10},
    {"Balıkesir", "266", Centre, 12},          {"Bilecik", "228", Centre, 2},       {"Bingöl", "426", Centre, 2},
    {"Bitlis", "434", Centre, 2},              {"Bolu", "374", Centre, 4},          {"Burdur", "248", Centre, 2},
    {"Bursa", "224", BursaDistricts, 35},      {"Çanakkale", "286", Centre, 5},     {"Çankırı", "376", Centre, 2},
    {"Çorum", "364", Centre, 5},               {"Denizli", "258", Centre, 12},      {"Diyarbakır", "412", Centre, 12},
    {"Edirne", "284", Centre, 4},              {"Elazığ", "424", Centre, 5},        {"Erzincan", "446", Centre, 2},
    {"Erzurum", "442", Centre, 6},             {"Eskişehir", "222", Centre, 10},    {"Gaziantep", "342", GaziantepDistricts, 20},
    {"Giresun", "454", Centre, 4},             {"Gümüşhane", "456", Centre, 2},     {"Hakkari", "438", Centre, 1},
    {"Hatay", "326", Centre, 12},              {"Isparta", "246", Centre, 4},       {"Mersin", "324", Centre, 18},
    {"İstanbul", "212", IstanbulDistricts, 140}, {"İzmir", "232", IzmirDistricts, 55}, {"Kars", "474", Centre, 2},
    {"Kastamonu", "366", Centre, 3},           {"Kayseri", "352", KayseriDistricts, 14}, {"Kırklareli", "288", Centre, 3},
    {"Kırşehir", "386", Centre, 2},            {"Kocaeli", "262", KocaeliDistricts, 20}, {"Konya", "332", KonyaDistricts, 25},
    {"Kütahya", "274", Centre, 5},             {"Malatya", "422", Centre, 6},       {"Manisa", "236", Centre, 12},
    {"Kahramanmaraş", "344", Centre, 8},       {"Mardin", "482", Centre, 5},        {"Muğla", "252", Centre, 8},
    {"Muş", "436", Centre, 2},                 {"Nevşehir", "384", Centre, 3},      {"Niğde", "388", Centre, 3},
    {"Ordu", "452", Centre, 5},                {"Rize", "464", Centre, 3},          {"Sakarya", "264", Centre, 10},
    {"Samsun", "362", SamsunDistricts, 12},    {"Siirt", "484", Centre, 2},         {"Sinop", "368", Centre, 2},
    {"Sivas", "346", Centre, 5},               {"Tekirdağ", "282", Centre, 10},     {"Tokat", "356", Centre, 4},
    {"Trabzon", "462", Centre, 8},             {"Tunceli", "428", Centre, 1},       {"Şanlıurfa", "414", Centre, 10},
    {"Uşak", "276", Centre, 3},                {"Van", "432", Centre, 5},           {"Yozgat", "354", Centre, 3},
    {"Zonguldak", "372", Centre, 4},           {"Aksaray", "382", Centre, 4},       {"Bayburt", "458", Centre, 1},
    {"Karaman", "338", Centre, 2},             {"Kırıkkale", "318", Centre, 3},     {"Batman", "488", Centre, 4},
    {"Şırnak", "486", Centre, 2},              {"Bartın", "378", Centre, 2},        {"Ardahan", "478", Centre, 1},
    {"Iğdır", "476", Centre, 1},               {"Yalova", "226", Centre, 3},        {"Karabük", "370", Centre, 2},
    {"Kilis", "348", Centre, 1},               {"Osmaniye", "328", Centre, 3},      {"Düzce", "380", Centre, 3},
}};

// Forty given names, returned unchanged by firstNames(). Their order carries no meaning in this
// file.
constexpr std::array<std::string_view, 40> FirstNames{
    "Ahmet", "Mehmet", "Mustafa", "Ali", "Hüseyin", "Hasan", "İbrahim", "İsmail", "Osman", "Yusuf",
    "Murat", "Ömer", "Ramazan", "Halil", "Süleyman", "Emre", "Burak", "Serkan", "Volkan", "Cengiz",
    "Ayşe", "Fatma", "Emine", "Hatice", "Zeynep", "Elif", "Meryem", "Şerife", "Zehra", "Sultan",
    "Hülya", "Gülşen", "Derya", "Özlem", "Selin", "Ebru", "Aslı", "Tuğba", "Büşra", "Çiğdem"};

// Forty surnames, returned unchanged by surnames(). Together with the given names they allow 1,600
// distinct pairs.
constexpr std::array<std::string_view, 40> Surnames{
    "Yıldırım", "Demirtaş", "Kaya", "Şahin", "Çelik", "Öztürk", "Aydın", "Özdemir", "Arslan", "Doğan",
    "Kılıç", "Aslan", "Çetin", "Kara", "Koç", "Kurt", "Özkan", "Şimşek", "Polat", "Korkmaz",
    "Karaduman", "Erdoğdu", "Gündoğdu", "Akgül", "Bozkurt", "Tekin", "Ünal", "Güler", "Keskin", "Sönmez",
    "Altıntaş", "Karagöz", "Uysal", "Ekinci", "Duman", "Işık", "Tunç", "Bulut", "Sarıkaya", "Erdem"};

// Distinctive words for firm names. FirmKinds below holds trade descriptions and LegalForms holds
// legal-form suffixes, so the three lists together allow 24 × 7 × 5 = 840 distinct triples.
constexpr std::array<std::string_view, 24> FirmWords{
    "Anadolu", "Yıldız", "Güven", "Hilal", "Kardelen", "Ufuk", "Doğuş", "Atlas", "Toros", "Ergün",
    "Birlik", "Özen", "Kartal", "Seçkin", "Tuna", "Gökkuşağı", "Bereket", "Yeşilırmak", "Çağlar", "Zirve",
    "Akdeniz", "Sahil", "Başkent", "Park"};

// Trade descriptions, returned by firmKinds(). Several of them overlap in wording, so two triples
// that differ here may still read alike.
constexpr std::array<std::string_view, 7> FirmKinds{
    "Oto Yedek Parça", "Otomotiv", "Oto Parça", "Kardeşler Otomotiv", "Oto Sanayi", "Yedek Parça", "Motorlu Araçlar"};

// Legal-form suffixes, returned by legalForms(). The strings are abbreviations and are kept
// exactly as written.
constexpr std::array<std::string_view, 5> LegalForms{"Ltd. Şti.", "San. Tic. Ltd. Şti.", "San. ve Tic. A.Ş.",
                                                     "Tic.", "San. Tic."};

} // namespace

// Gives each Department its Turkish label in capitals, in the same style as the category strings
// in Kinds.
std::string_view departmentName(Department d)
{
    // The switch has no default, so a compiler can warn when Department gains an enumerator that
    // has no case here.
    switch (d) {
    case D::Car: return "BİNEK";
    case D::LightCommercial: return "HAFİF TİCARİ";
    case D::Heavy: return "AĞIR VASITA";
    case D::Agricultural: return "ZİRAİ";
    }
    // Reached only for a value that matches none of the cases, such as one cast from an
    // out-of-range integer. The empty return also keeps control from running off the end of a
    // non-void function.
    return "";
}

// Each accessor converts one constexpr array into a read-only span without copying it. The arrays
// have static storage, so the spans stay valid for the whole program and callers may keep them.
std::span<const Brand> brands() { return Brands; }
// The rows handed out here hold spans of their own into the lists above. Those lists are also
// static, so the inner spans stay valid as long as the outer ones.
std::span<const PartKind> partKinds() { return Kinds; }
std::span<const Vehicle> vehicles() { return Vehicles; }
std::span<const std::string_view> oemPatterns() { return OemPatterns; }
// Each Province row's district span points at one of the district arrays or at Centre, so it
// remains valid as well.
std::span<const Province> provinces() { return Provinces; }
std::span<const std::string_view> firstNames() { return FirstNames; }
std::span<const std::string_view> surnames() { return Surnames; }
std::span<const std::string_view> firmWords() { return FirmWords; }
std::span<const std::string_view> firmKinds() { return FirmKinds; }
// The name pools are independent of one another, and nothing here links their lengths.
std::span<const std::string_view> legalForms() { return LegalForms; }

} // namespace zelvan::server::demo
