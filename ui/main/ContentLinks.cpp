#include "ui/main/ContentLinks.h"

#include "ui/content/ContentAction.h"
#include "ui/content/Tacilisreklam.h"
#include "ui/main/StockScreen.h"
#include "ui/main/TForm1.h"

#include <QLineEdit>

#include <memory>

namespace zelvan {

void followContent(TForm1& form, const QString& arama)
{
    switch (contentTarget(arama)) {
    case ContentTarget::Nothing: break;
    case ContentTarget::Campaign: form.sPageControl1->setCurrentWidget(form.skampanyali); break;
    case ContentTarget::NewItems: form.sPageControl1->setCurrentWidget(form.syeniler); break;
    case ContentTarget::Search:
        form.araedit->setText(arama);
        form.stockScreen->SpeedButton2Click();
        break;
    }
}

void AcilisReklamGoster(TForm1& form)
{
    if (form._acilisgoruldu || form._acilisadet == 0)
        return;
    // Once per run of the program, also when the start-up loads run again.
    form._acilisgoruldu = true;
    QString arama;
    {
        // Freed before the action: a search starts with the window gone.
        auto window = std::make_unique<Tacilisreklam>(&form);
        window->Ac(form.bagc);
        if (window->exec() != Tacilisreklam::PictureChosen)
            return;
        arama = window->arama;
    }
    followContent(form, arama);
}

} // namespace zelvan
