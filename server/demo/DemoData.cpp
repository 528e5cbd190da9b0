#include "server/demo/DemoData.h"

#include <stdexcept>

namespace zelvan::server {

void seedDemo(Storage&, const DemoOptions&)
{
    throw std::runtime_error("the demo data generator is not built yet");
}

} // namespace zelvan::server
