#pragma once
#include <QString>

namespace zelvan {

class TForm1;

// Follows the action text of an announcement or an advert: the campaign tab, the new-items tab, or a
// stock search for the text as if the user had typed it and pressed "Ara".
void followContent(TForm1& form, const QString& arama);

// After the start-up loads: the opening adverts, once, when the server has any; a picture clicked
// with an action is then followed.
void AcilisReklamGoster(TForm1& form);

} // namespace zelvan
