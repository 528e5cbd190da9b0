# Fixed settings of a client build. The defaults point at the local web stub and server of scripts/demo.
set(ZELVAN_LOOKUP_URL "http://127.0.0.1:8080" CACHE STRING
  "Address look-up service: serves ip.php (the caller's public address) and zelvan.txt (the server address)")
set(ZELVAN_WEBSITE "127.0.0.1:8080" CACHE STRING
  "Company web site, host[:port]: probe page ip.asp, payment page, home page")
set(ZELVAN_FALLBACK_SERVER "127.0.0.1" CACHE STRING
  "Server address used when the workstation's public address equals the server's")
set(ZELVAN_SERVER_PORT "9090" CACHE STRING "Port of the application server")
set(ZELVAN_STYLE "Amethyst Kamri" CACHE STRING "Name of the visual style")
set(ZELVAN_UPDATE_PUBLIC_KEY "" CACHE STRING
  "Ed25519 public key (64 hexadecimal digits) that signs setup programs; empty: no update is ever run")
configure_file(${PROJECT_SOURCE_DIR}/workstation/ClientSettings.cpp.in
  ${PROJECT_BINARY_DIR}/generated/ClientSettings.cpp @ONLY)
