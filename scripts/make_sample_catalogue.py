#!/usr/bin/env python3
"""Writes the demo document catalogues and their category tree files into sample/.

sample/dedoradiz.sql + sample/tree2.txt (UTF-8 with BOM): the tenders edition.
sample/merovin.sql   + sample/tree.txt  (Windows-1250):   the other editions.
Folder paths use backslashes and end with one; the categories of each tree are
exactly the folder names its catalogue uses.
"""
import os

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'sample')

# (folder path as a list, [file names]) -- a file name without an extension gets
# every extension listed after it, so one template can come in several formats.
TENDERS = [
    ([], ['Instrukcja korzystania z katalogu.pdf', 'Słownik pojęć zamówień publicznych.doc',
          'Wykaz zmian w przepisach 2015.pdf', 'Kalendarz terminów ustawowych.xls']),
    (['Przetargi', 'Ogłoszenia', 'Roboty budowlane'], [
        'Ogłoszenie o zamówieniu - roboty budowlane.doc', 'Ogłoszenie o zamówieniu - roboty budowlane.odt',
        'Ogłoszenie o zmianie ogłoszenia.doc', 'Ogłoszenie o udzieleniu zamówienia - roboty.doc',
        'Ogłoszenie o konkursie na projekt budowlany.docx', 'Ogłoszenie o wyniku postępowania.doc',
        'Zawiadomienie o unieważnieniu postępowania.doc', 'Ogłoszenie - przebudowa drogi gminnej.pdf']),
    (['Przetargi', 'Ogłoszenia', 'Dostawy'], [
        'Ogłoszenie o zamówieniu - dostawy.doc', 'Ogłoszenie o zamówieniu - dostawy.rtf',
        'Ogłoszenie - dostawa sprzętu komputerowego.docx', 'Ogłoszenie - dostawa oleju opałowego.doc',
        'Ogłoszenie - dostawa artykułów biurowych.doc', 'Ogłoszenie - dostawa żywności do stołówki.odt',
        'Ogłoszenie o udzieleniu zamówienia - dostawy.doc']),
    (['Przetargi', 'Ogłoszenia', 'Usługi'], [
        'Ogłoszenie o zamówieniu - usługi.doc', 'Ogłoszenie - odbiór odpadów komunalnych.doc',
        'Ogłoszenie - zimowe utrzymanie dróg.docx', 'Ogłoszenie - usługi sprzątania.doc',
        'Ogłoszenie - ochrona obiektu.odt', 'Ogłoszenie - dowóz uczniów do szkół.doc']),
    (['Przetargi', 'Specyfikacje', 'Roboty budowlane'], [
        'SIWZ - roboty budowlane - przetarg nieograniczony.doc', 'SIWZ - roboty budowlane - przetarg nieograniczony.pdf',
        'SIWZ - termomodernizacja budynku szkoły.docx', 'SIWZ - budowa kanalizacji sanitarnej.doc',
        'SIWZ - remont dachu.doc', 'Opis przedmiotu zamówienia - roboty.doc',
        'Przedmiar robót - wzór.xls', 'Kosztorys ofertowy - wzór.xls',
        'Specyfikacja techniczna wykonania i odbioru robót.doc', 'Harmonogram rzeczowo-finansowy.xls']),
    (['Przetargi', 'Specyfikacje', 'Dostawy'], [
        'SIWZ - dostawy - przetarg nieograniczony.doc', 'SIWZ - dostawy - przetarg nieograniczony.odt',
        'SIWZ - dostawa samochodu specjalnego.doc', 'SIWZ - dostawa energii elektrycznej.docx',
        'Opis przedmiotu zamówienia - dostawy.doc', 'Formularz cenowy - dostawy.xls',
        'Szczegółowy opis parametrów technicznych.doc']),
    (['Przetargi', 'Specyfikacje', 'Usługi'], [
        'SIWZ - usługi - przetarg nieograniczony.doc', 'SIWZ - usługi - przetarg nieograniczony.rtf',
        'SIWZ - ubezpieczenie mienia gminy.doc', 'SIWZ - obsługa prawna.docx',
        'SIWZ - usługi pocztowe.doc', 'Opis przedmiotu zamówienia - usługi.doc',
        'Formularz cenowy - usługi.xls']),
    (['Przetargi', 'Specyfikacje', 'Zaproszenie do negocjacji'], [
        'Zaproszenie do negocjacji z ogłoszeniem.doc', 'Zaproszenie do negocjacji bez ogłoszenia.doc',
        'Zaproszenie do składania ofert - zamówienie z wolnej ręki.doc', 'Protokół z negocjacji.doc',
        'Zaproszenie do dialogu konkurencyjnego.docx']),
    (['Przetargi', 'Oferty', 'Formularze ofertowe'], [
        'Formularz ofertowy - roboty budowlane.doc', 'Formularz ofertowy - roboty budowlane.odt',
        'Formularz ofertowy - dostawy.doc', 'Formularz ofertowy - usługi.doc',
        'Formularz ofertowy - oferta wspólna.docx', 'Formularz ofertowy - części zamówienia.doc',
        'Kosztorys uproszczony do oferty.xls', 'Formularz ofertowy - wersja angielska.rtf']),
    (['Przetargi', 'Oferty', 'Oświadczenia'], [
        'Oświadczenie o spełnianiu warunków udziału w postępowaniu.doc',
        'Oświadczenie o braku podstaw do wykluczenia.doc',
        'Oświadczenie o przynależności do grupy kapitałowej.doc',
        'Oświadczenie o niezaleganiu z opłacaniem podatków.doc',
        'Oświadczenie o zatrudnieniu na umowę o pracę.docx',
        'Oświadczenie podmiotu udostępniającego zasoby.doc',
        'Zobowiązanie do oddania zasobów do dyspozycji.doc',
        'Oświadczenie o braku powiązań z zamawiającym.odt']),
    (['Przetargi', 'Oferty', 'Wadium'], [
        'Gwarancja wadialna bankowa - wzór.doc', 'Gwarancja wadialna ubezpieczeniowa - wzór.doc',
        'Wniosek o zwrot wadium.doc', 'Zawiadomienie o zatrzymaniu wadium.doc',
        'Rejestr wniesionych wadiów.xls']),
    (['Przetargi', 'Oferty', 'Wyjaśnienia'], [
        'Wniosek o wyjaśnienie treści SIWZ.doc', 'Odpowiedź na pytania wykonawców.doc',
        'Wezwanie do wyjaśnienia rażąco niskiej ceny.doc', 'Wyjaśnienia wykonawcy - rażąco niska cena.docx',
        'Wezwanie do uzupełnienia dokumentów.doc', 'Poprawienie omyłki w ofercie - zawiadomienie.doc']),
    (['Przetargi', 'Protokoły', 'Komisja przetargowa'], [
        'Regulamin pracy komisji przetargowej.doc', 'Zarządzenie o powołaniu komisji przetargowej.doc',
        'Oświadczenie członka komisji o bezstronności.doc', 'Protokół postępowania - przetarg nieograniczony.doc',
        'Protokół postępowania - przetarg nieograniczony.pdf', 'Karta oceny ofert.xls',
        'Protokół z posiedzenia komisji.odt']),
    (['Przetargi', 'Protokoły', 'Otwarcie ofert'], [
        'Protokół z otwarcia ofert.doc', 'Informacja z otwarcia ofert.doc', 'Zestawienie złożonych ofert.xls',
        'Kwota przeznaczona na sfinansowanie zamówienia - informacja.doc', 'Lista obecności na otwarciu ofert.doc']),
    (['Przetargi', 'Protokoły', 'Wybór oferty'], [
        'Zawiadomienie o wyborze najkorzystniejszej oferty.doc',
        'Zawiadomienie o odrzuceniu oferty.doc', 'Zawiadomienie o wykluczeniu wykonawcy.doc',
        'Informacja o wyniku postępowania - strona internetowa.docx', 'Tabela punktacji ofert.xls']),
    (['Przetargi', 'Odwołania'], [
        'Odwołanie do Krajowej Izby Odwoławczej - wzór.doc', 'Przystąpienie do postępowania odwoławczego.doc',
        'Odpowiedź zamawiającego na odwołanie.doc', 'Informacja o wniesieniu odwołania.doc',
        'Skarga do sądu na orzeczenie KIO.doc', 'Pełnomocnictwo do reprezentowania przed KIO.doc']),
    (['Przetargi', 'Umowy', 'Roboty budowlane'], [
        'Umowa o roboty budowlane - wzór.doc', 'Umowa o roboty budowlane - wzór.pdf',
        'Umowa o roboty budowlane - wynagrodzenie ryczałtowe.docx', 'Umowa z podwykonawcą robót.doc',
        'Aneks do umowy o roboty budowlane.doc', 'Protokół odbioru końcowego robót.doc',
        'Protokół odbioru częściowego robót.doc', 'Protokół przekazania placu budowy.doc',
        'Protokół konieczności robót dodatkowych.doc']),
    (['Przetargi', 'Umowy', 'Dostawy'], [
        'Umowa dostawy - wzór.doc', 'Umowa dostawy - wzór.odt', 'Umowa dostawy sukcesywnej.doc',
        'Protokół zdawczo-odbiorczy dostawy.doc', 'Aneks do umowy dostawy.doc',
        'Reklamacja dostawy - wzór.docx']),
    (['Przetargi', 'Umowy', 'Usługi'], [
        'Umowa o świadczenie usług - wzór.doc', 'Umowa o świadczenie usług - wzór.rtf',
        'Umowa na usługi ochrony.doc', 'Umowa na odbiór odpadów.doc', 'Aneks do umowy o świadczenie usług.doc',
        'Protokół odbioru usługi.doc']),
    (['Przetargi', 'Umowy', 'Zabezpieczenie należytego wykonania'], [
        'Gwarancja należytego wykonania umowy - wzór.doc', 'Wniosek o zwrot zabezpieczenia.doc',
        'Wezwanie do usunięcia wad w okresie rękojmi.doc', 'Nota obciążeniowa - kary umowne.xls']),
    (['Zamówienia poniżej progu', 'Zapytania ofertowe'], [
        'Zapytanie ofertowe - wzór.doc', 'Zapytanie ofertowe - wzór.odt', 'Zapytanie ofertowe - dostawy.doc',
        'Zapytanie ofertowe - usługi.doc', 'Formularz oferty do zapytania.doc',
        'Zapytanie ofertowe - projekty unijne.docx', 'Protokół z wyboru oferty - zapytanie.doc']),
    (['Zamówienia poniżej progu', 'Rozeznanie rynku'], [
        'Notatka z rozeznania rynku.doc', 'Szacowanie wartości zamówienia - notatka.doc',
        'Zestawienie cen rynkowych.xls', 'Wniosek o udzielenie zamówienia.doc',
        'Rejestr zamówień poniżej 30 000 euro.xls']),
    (['Zamówienia poniżej progu', 'Regulamin wewnętrzny'], [
        'Regulamin udzielania zamówień poniżej progu.doc', 'Zarządzenie wprowadzające regulamin.doc',
        'Regulamin udzielania zamówień poniżej progu.pdf']),
    (['Zamawiający', 'Plany zamówień'], [
        'Plan zamówień publicznych na rok.xls', 'Plan zamówień publicznych na rok.doc',
        'Aktualizacja planu zamówień.doc', 'Wniosek o ujęcie w planie zamówień.doc']),
    (['Zamawiający', 'Sprawozdania'], [
        'Roczne sprawozdanie o udzielonych zamówieniach.xls', 'Sprawozdanie - instrukcja wypełniania.pdf',
        'Zestawienie zamówień do sprawozdania.xls', 'Informacja o udzielonych zamówieniach in-house.doc']),
    (['Zamawiający', 'Dokumentacja postępowania'], [
        'Wniosek o wszczęcie postępowania.doc', 'Notatka o wyborze trybu postępowania.doc',
        'Uzasadnienie zamówienia z wolnej ręki.doc', 'Udostępnienie protokołu - wniosek.doc',
        'Udostępnienie protokołu - odpowiedź.doc', 'Metryczka postępowania.xls',
        'Zawiadomienie Prezesa UZP o zamówieniu z wolnej ręki.docx']),
    (['Wykonawcy', 'Dokumenty rejestrowe'], [
        'Wykaz dokumentów rejestrowych wykonawcy.doc', 'Zaświadczenie o niekaralności - wniosek.doc',
        'Wniosek o zaświadczenie z ZUS.doc', 'Wniosek o zaświadczenie z urzędu skarbowego.doc',
        'Polisa OC - wykaz wymaganych danych.doc']),
    (['Wykonawcy', 'Referencje'], [
        'Wykaz wykonanych robót budowlanych.doc', 'Wykaz wykonanych dostaw i usług.doc',
        'Referencje - wzór poświadczenia.doc', "Referencje O'Connor Budownictwo.pdf",
        'Wykaz osób skierowanych do realizacji zamówienia.doc', 'Wykaz narzędzi i urządzeń.xls']),
    (['Wykonawcy', 'Konsorcja'], [
        'Umowa konsorcjum - wzór.doc', 'Pełnomocnictwo lidera konsorcjum.doc',
        'Oświadczenie konsorcjantów o solidarnej odpowiedzialności.doc', 'Umowa konsorcjum - wzór.odt']),
    (['Wykonawcy', 'Podwykonawcy'], [
        'Wykaz podwykonawców.doc', 'Zgłoszenie projektu umowy z podwykonawcą.doc',
        'Sprzeciw zamawiającego do umowy podwykonawczej.doc', 'Oświadczenie podwykonawcy o zapłacie.doc',
        'Zestawienie płatności dla podwykonawców.xls']),
    (['Biuro', 'Korespondencja'], [
        'Pismo przewodnie - wzór.doc', 'Pismo przewodnie - wzór.odt', 'Wezwanie do zapłaty.doc',
        'Przedsądowe wezwanie do zapłaty.doc', "Pismo do D'Amico Logistics - potwierdzenie zamówienia.doc",
        'Potwierdzenie odbioru korespondencji.doc', 'Koperta C5 z nadrukiem.rtf', 'Rejestr pism wychodzących.xls']),
    (['Biuro', 'Pełnomocnictwa'], [
        'Pełnomocnictwo ogólne.doc', 'Pełnomocnictwo do podpisania oferty.doc',
        'Pełnomocnictwo procesowe.doc', 'Odwołanie pełnomocnictwa.doc', 'Pełnomocnictwo do odbioru dokumentów.docx']),
    (['Biuro', 'Upoważnienia'], [
        'Upoważnienie do przetwarzania danych osobowych.doc', 'Upoważnienie do odbioru korespondencji.doc',
        'Upoważnienie do reprezentowania firmy.doc', 'Ewidencja upoważnień.xls']),
    (['Biuro', 'Zarządzenia'], [
        'Zarządzenie wewnętrzne - wzór.doc', 'Zarządzenie w sprawie obiegu dokumentów.doc',
        'Instrukcja kancelaryjna.pdf', 'Jednolity rzeczowy wykaz akt.doc']),
    (['Kadry', 'Umowy'], [
        'Umowa o pracę na czas nieokreślony.doc', 'Umowa o pracę na okres próbny.doc',
        'Umowa zlecenia.doc', 'Umowa o dzieło.doc', 'Umowa zlecenia.odt', 'Aneks do umowy o pracę.doc',
        'Porozumienie o rozwiązaniu umowy o pracę.doc']),
    (['Kadry', 'Świadectwa pracy'], [
        'Świadectwo pracy - wzór.doc', 'Świadectwo pracy - wzór.pdf', 'Wniosek o sprostowanie świadectwa pracy.doc',
        'Zaświadczenie o zatrudnieniu i wynagrodzeniu.doc']),
    (['Kadry', 'Urlopy'], [
        'Wniosek urlopowy.doc', 'Plan urlopów.xls', 'Wniosek o urlop bezpłatny.doc',
        'Wniosek o urlop na żądanie.doc', 'Karta ewidencji czasu pracy.xls']),
    (['Kadry', 'BHP'], [
        'Karta szkolenia wstępnego BHP.doc', 'Instrukcja stanowiskowa - praca biurowa.doc',
        'Ocena ryzyka zawodowego.doc', 'Protokół powypadkowy.doc', 'Rejestr wypadków przy pracy.xls']),
    (['Finanse', 'Faktury'], [
        'Faktura VAT - wzór.xls', 'Faktura VAT - wzór.doc', 'Faktura korygująca - wzór.xls',
        'Nota korygująca - wzór.doc', 'Faktura zaliczkowa - wzór.xls', 'Duplikat faktury - wzór.doc']),
    (['Finanse', 'Gwarancje'], [
        'Wniosek o wystawienie gwarancji bankowej.doc', 'Rejestr gwarancji i poręczeń.xls',
        'Wezwanie gwaranta do zapłaty.doc', 'Oświadczenie o zwolnieniu gwarancji.doc']),
    (['Finanse', 'Noty'], [
        'Nota księgowa - wzór.xls', 'Nota odsetkowa - wzór.xls', 'Nota obciążeniowa - wzór.doc',
        'Potwierdzenie salda - wzór.doc', 'Kompensata wzajemnych należności.doc']),
    (['Finanse', 'Polecenia przelewu'], [
        'Polecenie przelewu - wzór.doc', 'Dyspozycja przelewu zbiorczego.xls',
        'Wniosek o zaliczkę.doc', 'Rozliczenie zaliczki.xls']),
    (['Przetargi', 'Ogłoszenia', 'Konkursy'], [
        'Regulamin konkursu na opracowanie koncepcji.doc', 'Ogłoszenie o konkursie.doc',
        'Wniosek o dopuszczenie do udziału w konkursie.doc', 'Karta identyfikacyjna pracy konkursowej.doc',
        'Protokół sądu konkursowego.doc', 'Regulamin konkursu na opracowanie koncepcji.pdf']),
    (['Przetargi', 'Specyfikacje', 'Dokumentacja projektowa'], [
        'Program funkcjonalno-użytkowy - wzór.doc', 'Opis przedmiotu zamówienia - projekt budowlany.doc',
        'Umowa na prace projektowe.doc', 'Protokół odbioru dokumentacji projektowej.doc',
        'Oświadczenie projektanta o kompletności dokumentacji.doc', 'Zestawienie rysunków.xls',
        'Uzgodnienia branżowe - wykaz.xls']),
    (['Przetargi', 'Oferty', 'Pełnomocnictwa'], [
        'Pełnomocnictwo do złożenia oferty.doc', 'Pełnomocnictwo dla pełnomocnika konsorcjum.doc',
        'Pełnomocnictwo do składania wyjaśnień.doc', 'Pełnomocnictwo do złożenia oferty.odt']),
    (['Przetargi', 'Protokoły', 'Unieważnienie'], [
        'Zawiadomienie o unieważnieniu postępowania - brak ofert.doc',
        'Zawiadomienie o unieważnieniu postępowania - cena przewyższa budżet.doc',
        'Notatka w sprawie unieważnienia postępowania.doc', 'Informacja o unieważnieniu - strona internetowa.docx']),
    (['Zamawiający', 'Regulaminy'], [
        'Regulamin pracy działu zamówień.doc', 'Instrukcja udzielania zamówień współfinansowanych z UE.doc',
        'Zasady szacowania wartości zamówień.doc', 'Procedura kontroli zamówień.pdf',
        'Regulamin pracy działu zamówień.pdf']),
    (['Zamawiający', 'Ogłoszenia w BZP'], [
        'Instrukcja publikacji ogłoszenia w BZP.pdf', 'Wydruk ogłoszenia - wzór.rtf',
        'Potwierdzenie zamieszczenia ogłoszenia.doc', 'Rejestr publikowanych ogłoszeń.xls']),
    (['Wykonawcy', 'Oferty własne'], [
        'Rejestr składanych ofert.xls', 'Kalkulacja ceny ofertowej.xls', 'Lista kontrolna kompletności oferty.doc',
        'Analiza SIWZ przed złożeniem oferty.doc', 'Harmonogram przygotowania oferty.xls',
        'Wniosek o przedłużenie terminu związania ofertą.doc']),
    (['Wykonawcy', 'Gwarancje i rękojmia'], [
        'Karta gwarancyjna - roboty budowlane.doc', 'Karta gwarancyjna - dostawy.doc',
        'Protokół przeglądu gwarancyjnego.doc', 'Zgłoszenie wady w okresie gwarancji.doc',
        'Odpowiedź na zgłoszenie wady.doc']),
    (['Biuro', 'Protokoły zebrań'], [
        'Protokół zebrania - wzór.doc', 'Lista obecności - wzór.doc', 'Notatka służbowa.doc',
        'Notatka służbowa.odt', 'Plan spotkania.doc']),
    (['Biuro', 'Ochrona danych osobowych'], [
        'Klauzula informacyjna dla wykonawców.doc', 'Rejestr czynności przetwarzania.xls',
        'Umowa powierzenia przetwarzania danych.doc', 'Polityka bezpieczeństwa informacji.pdf',
        'Ewidencja osób upoważnionych.xls']),
    (['Finanse', 'Budżet'], [
        'Plan finansowy jednostki.xls', 'Wniosek o zmianę planu finansowego.doc',
        'Zaangażowanie wydatków - rejestr.xls', 'Sprawozdanie z wykonania budżetu.xls',
        'Wniosek o zabezpieczenie środków na zamówienie.doc']),
    (['Finanse', 'Rozliczenia projektów unijnych'], [
        'Wniosek o płatność - załącznik.xls', 'Zestawienie dokumentów księgowych projektu.xls',
        'Opis faktury - projekt unijny.doc', 'Oświadczenie o kwalifikowalności VAT.doc',
        'Protokół z kontroli projektu.doc', 'Korekta finansowa - taryfikator.pdf']),
]

OFFICE = [
    ([], ['Spis treści katalogu.pdf', 'Jak korzystać z wzorów.doc']),
    (['Pisma ogólne'], ['Pismo ogólne - wzór.doc', 'Pismo ogólne - wzór.odt', 'Zaproszenie na spotkanie.doc',
                        'Podziękowanie za współpracę.doc']),
    (['Pisma ogólne', 'Reklamacje'], ['Reklamacja towaru.doc', 'Odpowiedź na reklamację.doc',
                                      "Reklamacja - O'Brien Serwis.doc"]),
    (['Pisma ogólne', 'Wezwania'], ['Wezwanie do zapłaty.doc', 'Przedsądowe wezwanie do zapłaty.docx',
                                    'Wezwanie do wydania rzeczy.doc']),
    (['Umowy', 'Cywilnoprawne'], ['Umowa sprzedaży.doc', 'Umowa najmu lokalu użytkowego.doc',
                                  'Umowa użyczenia.doc', 'Umowa pożyczki.doc', 'Umowa o zachowaniu poufności.docx']),
    (['Umowy', 'Pojazdy'], ['Umowa kupna-sprzedaży samochodu.doc', 'Umowa kupna-sprzedaży samochodu.pdf',
                            'Protokół zdawczo-odbiorczy pojazdu.doc', 'Umowa użyczenia samochodu.doc']),
    (['Kadry', 'Zatrudnienie'], ['Umowa o pracę.doc', 'Umowa zlecenia.doc', 'Kwestionariusz osobowy.doc',
                                 'Skierowanie na badania lekarskie.doc', 'Świadectwo pracy.doc']),
    (['Kadry', 'Urlopy'], ['Wniosek urlopowy.doc', 'Plan urlopów.xls', 'Wniosek o urlop okolicznościowy.doc']),
    (['Kadry', 'BHP'], ['Karta szkolenia BHP.doc', 'Ocena ryzyka zawodowego.doc']),
    (['Księgowość', 'Faktury'], ['Faktura VAT.xls', 'Faktura korygująca.xls', 'Nota korygująca.doc']),
    (['Księgowość', 'Kasa'], ['Raport kasowy.xls', 'KP - kasa przyjmie.xls', 'KW - kasa wypłaci.xls',
                              'Polecenie wyjazdu służbowego.doc', 'Ewidencja przebiegu pojazdu.xls']),
    (['Firma', 'Rejestracja'], ['Wniosek o wpis do CEIDG - instrukcja.pdf', 'Zgłoszenie aktualizacyjne NIP.doc',
                                'Wniosek o nadanie numeru REGON.doc']),
    (['Firma', 'Uchwały'], ['Uchwała wspólników - wzór.doc', 'Protokół zgromadzenia wspólników.doc',
                            'Uchwała zarządu - wzór.rtf']),
]


def sql_text(s):
    return "'" + s.replace("'", "''") + "'"


def write_sql(path, rows, comment):
    with open(path, 'w', encoding='utf-8', newline='\n') as f:
        f.write('-- ' + comment + '\n')
        f.write('CREATE TABLE IF NOT EXISTS dokumenty (nazwa TEXT, patch TEXT);\n')
        f.write('BEGIN;\n')
        for folders, names in rows:
            patch = ''.join(p + '\\' for p in folders)
            for name in names:
                f.write('INSERT INTO dokumenty (nazwa, patch) VALUES (%s, %s);\n' % (sql_text(name), sql_text(patch)))
        f.write('COMMIT;\n')


def tree_lines(rows):
    """Folders in first-seen order, each under its parent, TAB-indented."""
    children = {(): []}
    for folders, _ in rows:
        for depth in range(1, len(folders) + 1):
            key = tuple(folders[:depth])
            if key not in children:
                children[key] = []
                children[key[:-1]].append(key)
    lines = []

    def walk(key):
        for child in children[key]:
            lines.append('\t' * (len(child) - 1) + child[-1])
            walk(child)
    walk(())
    return lines


def main():
    write_sql(os.path.join(HERE, 'dedoradiz.sql'), TENDERS,
              'Demo catalogue of the tenders edition: tender and office document templates.')
    write_sql(os.path.join(HERE, 'merovin.sql'), OFFICE,
              'Demo catalogue of the other editions: general office templates.')
    with open(os.path.join(HERE, 'tree2.txt'), 'wb') as f:
        f.write(b'\xef\xbb\xbf' + '\r\n'.join(tree_lines(TENDERS)).encode('utf-8') + b'\r\n')
    with open(os.path.join(HERE, 'tree.txt'), 'wb') as f:
        f.write('\r\n'.join(tree_lines(OFFICE)).encode('cp1250') + b'\r\n')
    print(sum(len(n) for _, n in TENDERS), 'tender rows,', sum(len(n) for _, n in OFFICE), 'office rows')


if __name__ == '__main__':
    main()
