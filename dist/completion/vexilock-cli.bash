# bash completion for vexilock-cli: its subcommands and their actions, each one's options, the hash
# type names of --algo (comma-separated), the fixed key sizes, and files where a file is taken.

_vexilock_cli()
{
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
    # "--algo=MD" reaches us as three words, "--algo", "=" and "MD".
    if [[ $prev == = ]]; then
        prev=${COMP_WORDS[COMP_CWORD - 2]}
    elif [[ $cur == = ]]; then
        cur=""
    fi
    local takes_value=" --length --special --seed --exclude --words --separator --list --count --algo --passes --identify --text --key --key-file --key-size
        --dict --bits --public --private --public-pem --private-pem --pem --recipient -R --recipients-file --passphrase-file -i --identity -o --output "

    # The command so far ("rsa keygen", say), skipping the values of options.
    local command="" word i
    for ((i = 1; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        # -r is a recipient after "age encrypt", and hash's --recursive elsewhere.
        if [[ $takes_value == *" $word "* || ($command == "age encrypt" && $word == -r) ]]; then
            ((i++))
            continue
        fi
        case "$command:$word" in
            :password | :passphrase | :hash | :blowfish | :rijndael | :xor | :dict | :rsa | :age) command=$word ;;
            blowfish:encrypt | blowfish:decrypt | rijndael:encrypt | rijndael:decrypt) command+=" $word" ;;
            blowfish:openssl-command | rijndael:openssl-command) command+=" $word" ;;
            rsa:keygen | rsa:encrypt | rsa:decrypt) command+=" $word" ;;
            rsa:export | rsa:import | rsa:fingerprint) command+=" $word" ;;
            age:encrypt | age:decrypt | age:keygen) command+=" $word" ;;
        esac
    done

    case $prev in
        --algo)
            # One name after the last comma; the names before it stay as typed.
            local types="MD2 MD4 MD5 SHA1 SHA256 SHA384 SHA512 HAVAL128 HAVAL160 HAVAL192 HAVAl224 HAVAL256 GOST
                TIGER128 TIGER160 TIGER192 RIPE-MD128 RIPE-MD160 CRC32 CRC32b Adler32"
            local done_part=${cur%"${cur##*,}"}
            COMPREPLY=($(compgen -P "$done_part" -W "$types" -- "${cur##*,}"))
            compopt -o nospace 2>/dev/null
            return
            ;;
        --key-size)
            COMPREPLY=($(compgen -W "128 192 256" -- "$cur"))
            return
            ;;
        --bits)
            COMPREPLY=($(compgen -W "512 1024 2048" -- "$cur"))
            return
            ;;
        --key-file | --dict | --public | --private | --public-pem | --private-pem | --pem | -R | --recipients-file | --passphrase-file | -i | --identity | -o | \
            --output)
            compopt -o filenames 2>/dev/null
            mapfile -t COMPREPLY < <(compgen -f -- "$cur")
            return
            ;;
        --list)
            COMPREPLY=($(compgen -W "uk en" -- "$cur"))
            compopt -o filenames 2>/dev/null
            COMPREPLY+=($(compgen -f -- "$cur"))
            return
            ;;
        --length | --special | --seed | --exclude | --words | --separator | --count | --passes | --identify | --text | --key | --recipient)
            return
            ;;
        -r)
            [[ $command == "age encrypt" ]] && return
            ;;
    esac

    local help="-h --help" options="" words="" files=0
    case $command in
        "") words="password passphrase hash blowfish rijndael xor dict rsa age" options="$help --version" ;;
        password) options="$help --length --no-lower --no-upper --no-digits --no-special --special --seed --strength --strength-of
            --exclude-similar --every-class --exclude --count" ;;
        passphrase) options="$help --words --separator --capitalise --number --list --count" ;;
        hash)
            options="$help --algo --all --passes --tag -r --recursive --warn --progress --text --identify --list --self-test
                -c --check --quiet --status --strict --ignore-missing"
            files=1
            ;;
        blowfish | rijndael | rsa)
            words="encrypt decrypt" options=$help
            [[ $command == rsa ]] && words="keygen $words export import fingerprint"
            [[ $command != rsa ]] && words+=" openssl-command"
            ;;
        "blowfish "*) options="$help --key --key-file" files=1 ;;
        "rijndael "*) options="$help --key --key-file --key-size" files=1 ;;
        xor) options="$help --key" files=1 ;;
        dict) options="$help --dict --strength --count" ;;
        "rsa keygen") options="$help --bits --public --private" ;;
        "rsa encrypt") options="$help --public --bits" files=1 ;;
        "rsa decrypt") options="$help --private --bits" files=1 ;;
        "rsa export") options="$help --public --private --public-pem --private-pem --pkcs8" ;;
        "rsa import") options="$help --pem --public --private" ;;
        "rsa fingerprint") options="$help --public" ;;
        age) words="encrypt decrypt keygen" options=$help ;;
        "age encrypt")
            options="$help -p --passphrase -r --recipient -R --recipients-file -a --armor --passphrase-file"
            files=1
            ;;
        "age decrypt") options="$help -i --identity --passphrase-file" files=1 ;;
        "age keygen") options="$help -o --output" ;;
    esac

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
    elif [[ -n $words ]]; then
        COMPREPLY=($(compgen -W "$words" -- "$cur"))
    elif ((files)); then
        compopt -o filenames 2>/dev/null
        mapfile -t COMPREPLY < <(compgen -f -- "$cur")
    fi
}
complete -F _vexilock_cli vexilock-cli
