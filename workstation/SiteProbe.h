#pragma once

namespace zelvan {

// Whether the company web site answers: one GET of its page "ip.asp". True only for an answer with a
// 2xx status; a failed name look-up or connection, a time-out (3 s to connect, 3 s to read) or any
// other status gives false. The body is ignored.
bool SiteErisimKontrol();

} // namespace zelvan
