# fish completion for vexilock-cli: its subcommands and their actions, each one's options, the hash
# type names of --algo (comma-separated), the fixed key sizes, and files where a file is taken.

set -l commands password passphrase hash blowfish rijndael xor dict rsa age

# True when the command line has reached COMMAND and, if given, one of its ACTIONS.
function __vexilock_cli_at -a command
    __fish_seen_subcommand_from $command; or return 1
    set -q argv[2]; or return 0
    __fish_seen_subcommand_from $argv[2..-1]
end

# True when the command line has reached COMMAND but none of its ACTIONS yet.
function __vexilock_cli_wants_action -a command
    __fish_seen_subcommand_from $command; and not __fish_seen_subcommand_from $argv[2..-1]
end

function __vexilock_cli_hash_types
    printf '%s\n' MD2 MD4 MD5 SHA1 SHA256 SHA384 SHA512 HAVAL128 HAVAL160 HAVAL192 HAVAl224 HAVAL256 GOST \
        TIGER128 TIGER160 TIGER192 RIPE-MD128 RIPE-MD160 CRC32 CRC32b Adler32
end

# Files only where a command takes them.
complete -c vexilock-cli -f

complete -c vexilock-cli -s h -l help -d 'Print the usage and exit'
complete -c vexilock-cli -n "not __fish_seen_subcommand_from $commands" -l version -d 'Print the version and exit'
complete -c vexilock-cli -n "not __fish_seen_subcommand_from $commands" -a password -d 'Generate a password'
complete -c vexilock-cli -n "not __fish_seen_subcommand_from $commands" -a passphrase -d 'Generate a passphrase of words'
complete -c vexilock-cli -n "not __fish_seen_subcommand_from $commands" -a hash -d 'Digests of a text or of files'
complete -c vexilock-cli -n "not __fish_seen_subcommand_from $commands" -a blowfish -d 'Encrypt or decrypt a file with Blowfish'
complete -c vexilock-cli -n "not __fish_seen_subcommand_from $commands" -a rijndael -d 'Encrypt or decrypt a file with Rijndael'
complete -c vexilock-cli -n "not __fish_seen_subcommand_from $commands" -a xor -d 'XOR every byte of a file with a key'
complete -c vexilock-cli -n "not __fish_seen_subcommand_from $commands" -a dict -d 'Look a password up in a word list'
complete -c vexilock-cli -n "not __fish_seen_subcommand_from $commands" -a rsa -d 'RSA keys, encryption and decryption'
complete -c vexilock-cli -n "not __fish_seen_subcommand_from $commands" -a age -d 'Files in the age format, age keys'

# password
set -l password '__vexilock_cli_at password'
complete -c vexilock-cli -n $password -l length -x -a '(seq 5 50)' -d 'Number of characters, 5 to 50'
complete -c vexilock-cli -n $password -l no-lower -d 'No lower-case letters'
complete -c vexilock-cli -n $password -l no-upper -d 'No upper-case letters'
complete -c vexilock-cli -n $password -l no-digits -d 'No digits'
complete -c vexilock-cli -n $password -l no-special -d 'No special characters'
complete -c vexilock-cli -n $password -l special -x -d 'The special characters to draw from'
complete -c vexilock-cli -n $password -l seed -x -d 'Reproducible generator seeded with N (tests only)'
complete -c vexilock-cli -n $password -l strength -d 'Also print the strength estimate'
complete -c vexilock-cli -n $password -l exclude-similar -d 'Leave out look-alikes 0 O o 1 l I | 5 S 2 Z 8 B'
complete -c vexilock-cli -n $password -l every-class -d 'Every chosen class at least once'
complete -c vexilock-cli -n $password -l exclude -x -d 'Characters never to draw'
complete -c vexilock-cli -n $password -l count -x -d 'Number of passwords, one a line'
complete -c vexilock-cli -n $password -l strength-of -x -a '-' -d 'Rate one line of standard input instead of drawing'

# passphrase
set -l passphrase '__vexilock_cli_at passphrase'
complete -c vexilock-cli -n $passphrase -l words -x -a '(seq 3 20)' -d 'Number of words, 3 to 20'
complete -c vexilock-cli -n $passphrase -l separator -x -d 'Text between the words'
complete -c vexilock-cli -n $passphrase -l capitalise -d 'First letter of every word as a capital'
complete -c vexilock-cli -n $passphrase -l number -d 'Append one digit to one word'
complete -c vexilock-cli -n $passphrase -l list -r -F -a 'uk en' -d 'uk, en or a word list file'
complete -c vexilock-cli -n $passphrase -l count -x -d 'Number of passphrases'

# hash
set -l hash '__vexilock_cli_at hash'
complete -c vexilock-cli -n $hash -F
complete -c vexilock-cli -n $hash -l algo -x -a '(__fish_complete_list , __vexilock_cli_hash_types)' -d 'Hash types'
complete -c vexilock-cli -n $hash -l all -d 'All 21 types, from one read'
complete -c vexilock-cli -n $hash -l passes -x -d 'Passes of HAVAL (3 to 5) and Tiger (1 to 16)'
complete -c vexilock-cli -n $hash -l tag -d 'NAME (FILE) = DIGEST lines'
complete -c vexilock-cli -n $hash -s r -l recursive -d 'Hash the regular files under each directory'
complete -c vexilock-cli -n $hash -l warn -d 'With -r: name what is passed over'
complete -c vexilock-cli -n $hash -l progress -d 'Show progress on standard error'
complete -c vexilock-cli -n $hash -l text -x -d 'Hash this text'
complete -c vexilock-cli -n $hash -l identify -x -d 'Name the types that make this digest'
complete -c vexilock-cli -n $hash -l list -d 'Print the 21 hash type names'
complete -c vexilock-cli -n $hash -l self-test -d 'Check every type against its test vectors'
complete -c vexilock-cli -n $hash -s c -l check -d 'Check the files listed in digest lists'
complete -c vexilock-cli -n $hash -l quiet -d 'Check: no line for a file that is OK'
complete -c vexilock-cli -n $hash -l status -d 'Check: print nothing, exit status only'
complete -c vexilock-cli -n $hash -l strict -d 'Check: fail on lines not well formed'
complete -c vexilock-cli -n $hash -l ignore-missing -d 'Check: skip listed files that do not exist'

# blowfish, rijndael: encrypt | decrypt | openssl-command
for cipher in blowfish rijndael
    set -l wants "__vexilock_cli_wants_action $cipher encrypt decrypt openssl-command"
    complete -c vexilock-cli -n $wants -a encrypt -d 'Encrypt INPUT into OUTPUT'
    complete -c vexilock-cli -n $wants -a decrypt -d 'Decrypt INPUT into OUTPUT'
    complete -c vexilock-cli -n $wants -a openssl-command -d 'Print the openssl command that decrypts INPUT into OUTPUT'
    set -l action "__vexilock_cli_at $cipher encrypt decrypt openssl-command"
    complete -c vexilock-cli -n $action -F
    complete -c vexilock-cli -n $action -l key -x -d 'Key text'
    complete -c vexilock-cli -n $action -l key-file -r -F -d 'File whose bytes are the key'
end
complete -c vexilock-cli -n '__vexilock_cli_at rijndael encrypt decrypt openssl-command' -l key-size -x -a '128 192 256' -d 'Key size in bits'

# xor
complete -c vexilock-cli -n '__vexilock_cli_at xor' -F
complete -c vexilock-cli -n '__vexilock_cli_at xor' -l key -x -d 'Whole number: decimal, or hexadecimal after $, x or 0x'

# dict
complete -c vexilock-cli -n '__vexilock_cli_at dict' -l dict -r -F -d 'Word-list file'
complete -c vexilock-cli -n '__vexilock_cli_at dict' -l strength -d 'Also print the strength estimate'
complete -c vexilock-cli -n '__vexilock_cli_at dict' -l count -d 'Also count a leaked-password list\'s lines'

# rsa: keygen | encrypt | decrypt | export | import | fingerprint
set -l rsa_actions keygen encrypt decrypt export import fingerprint
complete -c vexilock-cli -n "__vexilock_cli_wants_action rsa $rsa_actions" -a keygen -d 'Generate a key pair into two files'
complete -c vexilock-cli -n "__vexilock_cli_wants_action rsa $rsa_actions" -a encrypt -d 'Encrypt INPUT into a cipher text'
complete -c vexilock-cli -n "__vexilock_cli_wants_action rsa $rsa_actions" -a decrypt -d 'Decrypt a cipher text into its bytes'
complete -c vexilock-cli -n "__vexilock_cli_wants_action rsa $rsa_actions" -a export -d 'Write a key as PEM for other tools'
complete -c vexilock-cli -n "__vexilock_cli_wants_action rsa $rsa_actions" -a import -d 'Read a PEM key into key files'
complete -c vexilock-cli -n "__vexilock_cli_wants_action rsa $rsa_actions" -a fingerprint -d "Print the public key's SHA-256 fingerprint"
complete -c vexilock-cli -n '__vexilock_cli_at rsa keygen encrypt decrypt' -l bits -x -a '512 1024 2048' -d 'Key size'
complete -c vexilock-cli -n '__vexilock_cli_at rsa keygen encrypt export import fingerprint' -l public -r -F -d 'Public key file'
complete -c vexilock-cli -n '__vexilock_cli_at rsa keygen decrypt export import' -l private -r -F -d 'Private key file'
complete -c vexilock-cli -n '__vexilock_cli_at rsa encrypt decrypt' -F
complete -c vexilock-cli -n '__vexilock_cli_at rsa export' -l public-pem -r -F -d 'Public key PEM file to write'
complete -c vexilock-cli -n '__vexilock_cli_at rsa export' -l private-pem -r -F -d 'Private key PEM file to write'
complete -c vexilock-cli -n '__vexilock_cli_at rsa export' -l pkcs8 -d 'Write the private key as PKCS #8'
complete -c vexilock-cli -n '__vexilock_cli_at rsa import' -l pem -r -F -d 'PEM file to read'

# age: encrypt | decrypt | keygen
complete -c vexilock-cli -n '__vexilock_cli_wants_action age encrypt decrypt keygen' -a encrypt -d 'Encrypt INPUT for a passphrase or recipients'
complete -c vexilock-cli -n '__vexilock_cli_wants_action age encrypt decrypt keygen' -a decrypt -d 'Decrypt an age file'
complete -c vexilock-cli -n '__vexilock_cli_wants_action age encrypt decrypt keygen' -a keygen -d 'Generate an identity'
complete -c vexilock-cli -n '__vexilock_cli_at age encrypt decrypt' -F
complete -c vexilock-cli -n '__vexilock_cli_at age encrypt' -s p -l passphrase -d 'Encrypt with a passphrase typed on the terminal'
complete -c vexilock-cli -n '__vexilock_cli_at age encrypt' -s r -l recipient -x -d 'Recipient age1...'
complete -c vexilock-cli -n '__vexilock_cli_at age encrypt' -s R -l recipients-file -r -F -d 'File of recipients'
complete -c vexilock-cli -n '__vexilock_cli_at age encrypt' -s a -l armor -d 'Write ASCII armor'
complete -c vexilock-cli -n '__vexilock_cli_at age encrypt decrypt' -l passphrase-file -r -F -d 'File whose first line is the passphrase'
complete -c vexilock-cli -n '__vexilock_cli_at age decrypt' -s i -l identity -r -F -d 'Identity file'
complete -c vexilock-cli -n '__vexilock_cli_at age keygen' -s o -l output -r -F -d 'Identity file to write'
