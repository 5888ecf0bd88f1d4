// Leader name pools per naming culture. Each culture: male and female first
// names, last names, and the "Evil" pools that corrupted leaders draw from:
// the same region, with a more sinister ring. Lists are comma-separated.
const L = (s) => s.split(',').map((x) => x.trim()).filter(Boolean);

const BASE = {
  anglo: {
    m: 'James, John, Robert, William, Richard, Charles, Thomas, George, Edward, Harold, Arthur, Frank, Walter, Henry, Albert, Donald, Kenneth, Ronald, Gordon, Douglas, Malcolm, Stanley, Hugh, Angus',
    f: 'Mary, Margaret, Elizabeth, Dorothy, Helen, Patricia, Barbara, Joan, Betty, Shirley, Jean, Alice, Ruth, Eleanor, Florence, Edith, Irene, Audrey, Doris, Evelyn, Judith, Gladys, Rosemary, Pamela, Muriel, Vera',
    l: 'Smith, Johnson, Brown, Taylor, Wilson, Davies, Evans, Thomas, Roberts, Walker, Wright, Thompson, White, Hughes, Edwards, Green, Hall, Wood, Harris, Clarke, Jackson, Turner, Hill, Moore, Cooper, Ward, Morgan, Baker, Fletcher',
    em: 'Mordecai, Silas, Damien, Lucius, Ambrose, Cornelius, Jasper, Thaddeus, Ebenezer, Crispin, Barnaby, Septimus',
    ef: 'Morgana, Lilith, Agatha, Cordelia, Imelda, Hester, Drusilla, Millicent, Griselda, Prudence, Ursula, Perpetua',
    el: 'Blackwood, Graves, Crowley, Thorne, Mortimer, Ravenscroft, Vane, Grimsby, Ashgrove, Coldwell, Hollowell, Blight, Nightingale, Sly',
  },
  hispanic: {
    m: 'José, Juan, Carlos, Luis, Manuel, Francisco, Antonio, Jorge, Miguel, Pedro, Ricardo, Fernando, Rafael, Alberto, Héctor, Raúl, Ernesto, Arturo, Enrique, Ramón, Víctor, Alfredo, Eduardo, Rodrigo, Gustavo, Óscar, Tomás',
    f: 'María, Carmen, Rosa, Ana, Isabel, Dolores, Teresa, Lucía, Elena, Pilar, Mercedes, Josefina, Beatriz, Consuelo, Graciela, Marta, Esperanza, Gloria, Inés, Leticia, Raquel, Soledad, Amparo, Victoria, Eva, Rocío',
    l: 'García, Rodríguez, Martínez, Hernández, López, González, Pérez, Sánchez, Ramírez, Torres, Flores, Rivera, Gómez, Díaz, Morales, Reyes, Cruz, Ortiz, Gutiérrez, Castillo, Jiménez, Vargas, Romero, Herrera, Medina, Aguilar, Mendoza, Santos',
    em: 'Maximiliano, Severino, Tiburcio, Crisanto, Baltasar, Nemesio, Casimiro, Leandro, Sebastián, Evaristo',
    ef: 'Malvina, Perfidia, Dolores, Tenebra, Lucrecia, Casilda, Urraca, Sombra, Morena, Brunilda, Rufina, Obdulia',
    el: 'Malvado, Oscuro, Sombra, Cuervo, Calavera, Veneno, Colmillo, Espina, Tormenta, Negrete, Garra, Serpiente, Lobo, Infierno',
  },
  lusophone: {
    m: 'João, José, António, Manuel, Francisco, Carlos, Paulo, Pedro, Luís, Jorge, Fernando, Joaquim, Álvaro, Rui, Mário, Sérgio, Vasco, Rogério, Artur, Henrique, Agostinho, Eduardo, Américo',
    f: 'Maria, Ana, Francisca, Antónia, Adriana, Juliana, Márcia, Fernanda, Patrícia, Aline, Sandra, Beatriz, Teresa, Conceição, Graça, Fátima, Lurdes, Helena, Rosário, Amália, Leonor, Inês, Clarice, Cecília',
    l: 'Silva, Santos, Oliveira, Souza, Rodrigues, Ferreira, Alves, Pereira, Lima, Gomes, Costa, Ribeiro, Martins, Carvalho, Almeida, Lopes, Soares, Fernandes, Vieira, Barbosa, Rocha, Dias, Nunes, Moreira, Mendes, Cardoso, Teixeira',
    em: 'Belmiro, Severino, Lázaro, Gaspar, Baltazar, Aníbal, Custódio, Sebastião, Cipriano, Leôncio, Tibério, Ezequiel',
    ef: 'Morgana, Sombra, Dolores, Brunilda, Lucrécia, Amarga, Úrsula, Perpétua, Cassandra, Mafalda, Ofélia, Serafina',
    el: 'Sombrio, Corvo, Escuro, Trevas, Veneno, Espinho, Caveira, Abutre, Malvado, Serpente, Lobo, Brasa, Garra',
  },
  french: {
    m: 'Jean, Pierre, Michel, André, Jacques, Louis, Henri, Paul, Marcel, René, Georges, Roger, Robert, Maurice, Charles, François, Lucien, Claude, Bernard, Raymond, Gaston, Émile, Yves, Philippe, Albert, Léon',
    f: 'Marie, Jeanne, Marguerite, Germaine, Madeleine, Suzanne, Simone, Denise, Yvonne, Odette, Hélène, Jacqueline, Colette, Monique, Paulette, Geneviève, Lucienne, Renée, Andrée, Françoise, Claudine, Brigitte, Solange, Thérèse',
    l: 'Martin, Bernard, Dubois, Thomas, Robert, Richard, Petit, Durand, Leroy, Moreau, Simon, Laurent, Lefebvre, Michel, Garcia, David, Bertrand, Roux, Vincent, Fournier, Morel, Girard, Bonnet, Dupont, Lambert, Fontaine, Rousseau, Mercier',
    em: 'Lucien, Gilles, Anatole, Séverin, Aristide, Népomucène, Barnabé, Cyprien, Tristan, Maximilien, Evrard',
    ef: 'Morgane, Mélusine, Ombeline, Sidonie, Lucrèce, Brunehaut, Mortelle, Fantine, Ysolde, Malvina, Noire, Vipérine',
    el: 'Noirceur, Corbeau, Vautour, Malfaisant, Sombrelieu, Lamort, Vipère, Tombeau, Ténèbres, Cruel, Poison, Griffon, Loupgarou',
  },
  german: {
    m: 'Hans, Karl, Heinrich, Friedrich, Wilhelm, Otto, Walter, Hermann, Ernst, Kurt, Helmut, Werner, Günter, Klaus, Jürgen, Dieter, Wolfgang, Konrad, Ludwig, Franz, Josef, Rudolf, Erich, Bruno, Gustav, Axel',
    f: 'Anna, Maria, Elisabeth, Gertrud, Ursula, Ilse, Hildegard, Helga, Ingrid, Erika, Gisela, Renate, Brigitte, Margarete, Hannelore, Irmgard, Liselotte, Christa, Waltraud, Edith, Charlotte, Hedwig, Rosemarie, Frieda',
    l: 'Müller, Schmidt, Schneider, Fischer, Weber, Meyer, Wagner, Becker, Schulz, Hoffmann, Schäfer, Koch, Bauer, Richter, Klein, Wolf, Schröder, Neumann, Schwarz, Zimmermann, Braun, Krüger, Hofmann, Hartmann, Lange, Werner, Krause',
    em: 'Wolfram, Ulrich, Siegmund, Gottfried, Reinhold, Baldur, Hagen, Eberhard, Leopold, Volker, Gernot, Kaspar',
    ef: 'Kriemhild, Brunhilde, Isolde, Walburga, Gudrun, Notburga, Adelheid, Griselda, Hexe, Ottilie, Mechthild, Kunigunde',
    el: 'Schwarzkopf, Todtmann, Eisenfaust, Blutwurst, Grimmig, Teufel, Nachtigall, Drachenberg, Knochen, Finster, Galgenberg, Wolfsblut, Raben',
  },
  dutch: {
    m: 'Jan, Pieter, Willem, Hendrik, Cornelis, Johannes, Gerrit, Dirk, Jacobus, Adriaan, Klaas, Joost, Maarten, Huib, Bram, Sjoerd, Wouter, Geert, Luc, Jef, Albert, Baudouin, Gaston, Marcel',
    f: 'Maria, Johanna, Cornelia, Hendrika, Anna, Wilhelmina, Geertruida, Elisabeth, Jacoba, Grietje, Antje, Aaltje, Femke, Marijke, Ingrid, Annelies, Hilde, Liesbeth, Mieke, Josephine, Godelieve, Paola, Juliana, Beatrix',
    l: 'de Jong, Jansen, de Vries, van den Berg, van Dijk, Bakker, Janssen, Visser, Smit, Meijer, de Boer, Mulder, de Groot, Bos, Vos, Peters, Hendriks, Dekker, Peeters, Maes, Claes, Willems, Goossens, Wouters, Luns, Drees',
    em: 'Barend, Ruprecht, Sieger, Tjalling, Everhard, Lodewijk, Gijsbrecht, Reinout, Balthazar, Ortwin, Fokke, Alfons',
    ef: 'Griet, Kunera, Walburga, Machteld, Heiltje, Brecht, Roosje, Zwaantje, Hildegonde, Mechteld, Ida, Aleid',
    el: 'Zwartkop, van Duister, de Wolf, Doodeman, van Galgen, Kraai, Slangenburg, de Gier, van Nachtegaal, Bitter, Steenhart, van Hel',
  },
  italian: {
    m: 'Giuseppe, Giovanni, Antonio, Mario, Luigi, Francesco, Angelo, Vincenzo, Pietro, Salvatore, Carlo, Franco, Domenico, Bruno, Paolo, Giorgio, Aldo, Enrico, Sandro, Fernando, Umberto, Massimo, Raffaele, Vittorio',
    f: 'Maria, Anna, Giuseppina, Rosa, Angela, Giovanna, Teresa, Lucia, Carmela, Caterina, Francesca, Antonietta, Carla, Elena, Concetta, Rita, Margherita, Franca, Luisa, Paola, Sofia, Gina, Silvana, Loredana',
    l: 'Rossi, Russo, Ferrari, Esposito, Bianchi, Romano, Colombo, Ricci, Marino, Greco, Bruno, Gallo, Conti, De Luca, Mancini, Costa, Giordano, Rizzo, Lombardi, Moretti, Barbieri, Fontana, Santoro, Mariani',
    em: 'Cesare, Lucrezio, Borgio, Malatesta, Ezzelino, Tiberio, Nerone, Caligola, Sforza, Vito, Corrado, Ottaviano',
    ef: 'Lucrezia, Morgana, Messalina, Agrippina, Tenebrosa, Strega, Medea, Circe, Vipera, Cassandra, Catena, Malvina',
    el: 'Malatesta, Borgia, Tenebroso, Morte, Corvo, Veleno, Serpente, Lupo, Scuro, Diavolo, Spina, Sangue, Teschio',
  },
  nordic: {
    m: 'Lars, Olav, Erik, Anders, Nils, Karl, Johan, Per, Sven, Gunnar, Bjørn, Knut, Einar, Magnus, Harald, Väinö, Juho, Eero, Mauno, Pentti, Halvard, Jens, Viggo, Ole',
    f: 'Anna, Ingrid, Kirsten, Astrid, Sigrid, Karin, Birgitta, Margit, Ingeborg, Solveig, Liv, Greta, Elsa, Helvi, Aino, Kerttu, Tuulikki, Marjatta, Dagny, Ragnhild, Hanne, Lise, Inger, Ulla',
    l: 'Hansen, Johansen, Olsen, Larsen, Andersen, Pedersen, Nilsen, Jensen, Karlsson, Nilsson, Eriksson, Larsson, Svensson, Gustafsson, Lindqvist, Berg, Haugen, Virtanen, Korhonen, Nieminen, Mäkinen, Lindgren, Lindberg, Dahl, Holm',
    em: 'Ragnar, Ulf, Grim, Hjalmar, Torgny, Ivar, Sigurd, Thorvald, Hakon, Kalervo, Surma, Loke',
    ef: 'Hel, Gudrun, Thurid, Ragnfrid, Sigrun, Grima, Hallgerd, Louhi, Kalma, Gunnhild, Alfhild, Nott',
    el: 'Ulfsson, Ravnsborg, Mørkeland, Dødsberg, Grimstad, Kalmanen, Ormstad, Svartberg, Helvik, Kråke, Vargas, Surmanen',
  },
  slavic_east: {
    m: 'Ivan, Nikolai, Sergei, Vladimir, Alexei, Dmitri, Mikhail, Pavel, Andrei, Yuri, Boris, Viktor, Leonid, Anatoly, Gennady, Oleg, Fyodor, Grigori, Vasily, Konstantin, Igor, Stepan, Taras, Bohdan, Petro, Mykola',
    f: 'Olga, Tatiana, Natalia, Irina, Svetlana, Lyudmila, Galina, Valentina, Nadezhda, Yelena, Anna, Maria, Vera, Nina, Zoya, Raisa, Larisa, Tamara, Oksana, Halyna, Lesya, Yevgenia, Lidia, Klavdia',
    l: 'Ivanov, Smirnov, Kuznetsov, Popov, Vasiliev, Petrov, Sokolov, Mikhailov, Novikov, Fyodorov, Morozov, Volkov, Alekseev, Lebedev, Semyonov, Yegorov, Pavlov, Kozlov, Stepanov, Orlov, Shevchenko, Kovalenko, Bondarenko, Tkachenko, Kravchenko, Lukashuk',
    em: 'Rasputin, Koschei, Lavrenty, Genrikh, Nikodim, Varfolomei, Kazimir, Svyatopolk, Ignaty, Feliks, Zakhar, Radomir',
    ef: 'Baba, Morena, Marfa, Yaga, Agrafena, Kikimora, Zinaida, Evdokia, Lukerya, Ustinya, Chernava, Varvara',
    el: 'Chernov, Grozny, Mertvy, Voronov, Zmeyev, Krovopuskov, Volkodav, Kostyanoy, Mrakov, Strashny, Yadovity, Temnykh, Pepelov',
  },
  slavic_central: {
    m: 'Jan, Józef, Stanisław, Tadeusz, Władysław, Andrzej, Jerzy, Zbigniew, Kazimierz, Wojciech, Bolesław, Władimír, Antonín, Václav, Jiří, Josef, František, Karel, Miroslav, Ladislav, Milan, Ľudovít, Jozef, Štefan, Edward, Marek',
    f: 'Maria, Anna, Krystyna, Barbara, Teresa, Zofia, Jadwiga, Halina, Danuta, Irena, Wanda, Elżbieta, Marie, Jana, Věra, Eva, Hana, Jarmila, Ludmila, Zdeňka, Božena, Alžbeta, Margita, Ružena',
    l: 'Nowak, Kowalski, Wiśniewski, Wójcik, Kowalczyk, Kamiński, Lewandowski, Zieliński, Szymański, Woźniak, Dąbrowski, Novák, Svoboda, Novotný, Dvořák, Černý, Procházka, Kučera, Veselý, Horák, Novotná, Kováč, Horváth',
    em: 'Bolesław, Mieszko, Przemysł, Vratislav, Ctibor, Bořivoj, Drahomír, Zbyněk, Czcibor, Radosław, Mściwój, Ždan',
    ef: 'Drahomíra, Morana, Libuše, Bogumiła, Ziemowita, Ludmila, Wilhelmina, Mściwoja, Vlasta, Dobrosława, Zbysława, Jaga',
    el: 'Czarnecki, Kruk, Wilkowski, Trupek, Śmierciński, Mrok, Čert, Havran, Jedovatý, Smrtka, Kostlivec, Vlkodlak, Krwawski',
  },
  danube: {
    m: 'Ion, Gheorghe, Vasile, Constantin, Nicolae, Mihai, Dumitru, Petru, Florin, Ilie, Emil, Traian, Nicolae, Ferenc, János, László, István, József, Sándor, Imre, Gyula, Zoltán, Béla, Attila, Lajos, Mátyás',
    f: 'Maria, Elena, Ioana, Ana, Florica, Mihaela, Viorica, Elisabeta, Gabriela, Rodica, Doina, Aurelia, Zsófia, Erzsébet, Katalin, Ilona, Judit, Éva, Mária, Margit, Ágnes, Piroska, Anikó, Etelka',
    l: 'Popescu, Ionescu, Popa, Pop, Radu, Dumitru, Stan, Stoica, Gheorghiu, Munteanu, Constantin, Dobre, Nagy, Kovács, Tóth, Szabó, Horváth, Varga, Kiss, Molnár, Németh, Farkas, Balogh',
    em: 'Vlad, Radu, Mircea, Strigoi, Bogdan, Dracul, Zsigmond, Árpád, Töhötöm, Gyilkos, Bethlen, Csaba',
    ef: 'Erzsébet, Ileana, Muma, Vâlva, Zsófia, Boszorka, Rozália, Samodiva, Agrippina, Lidérc, Ruxandra, Cneajna',
    el: 'Drăculescu, Țepeș, Strigoiu, Moroianu, Negrescu, Corbu, Lupescu, Báthory, Sötét, Halálos, Farkasvér, Mérges, Ördög',
  },
  balkan: {
    m: 'Josip, Milan, Dragan, Zoran, Goran, Slobodan, Ivan, Stjepan, Aleksandar, Nikola, Petar, Marko, Vladimir, Miroslav, Todor, Georgi, Dimitar, Hristo, Mehmet, Ramiz, Besnik, Edvard, Branko, Dejan, Bojan, Stevan, Lazar, Ilija',
    f: 'Ana, Marija, Milica, Jelena, Vesna, Dragana, Snežana, Ljiljana, Mirjana, Zorica, Radmila, Biljana, Nada, Jovanka, Vera, Elena, Tsvetana, Rositsa, Nexhmije, Liljana, Drita, Fatime, Zana, Mira',
    l: 'Horvat, Kovačević, Babić, Marić, Jovanović, Petrović, Nikolić, Marković, Đorđević, Stojanović, Ilić, Popović, Pavlović, Ivanov, Georgiev, Dimitrov, Petrov, Kola, Berisha, Savić, Lukić, Tomić, Bogdanov, Dedić, Krasniqi',
    em: 'Vukašin, Dragutin, Crnojević, Mrak, Vuk, Zlatan, Dušan, Krvoslav, Grozdan, Karakonjul, Smrtko, Zmaj',
    ef: 'Vještica, Mora, Zmijana, Crna, Gorgona, Kosara, Smiljana, Jelisaveta, Tamara, Baba, Stravka, Vila',
    el: 'Crnić, Vukotić, Zmijanović, Krvavac, Grobarić, Mrakić, Vranić, Gavranović, Smrtić, Otrovac, Kostić, Đavolović',
  },
  greek: {
    m: 'Georgios, Konstantinos, Ioannis, Dimitrios, Nikolaos, Panagiotis, Vasileios, Christos, Athanasios, Michail, Evangelos, Spyridon, Andreas, Stavros, Alexandros, Theodoros, Petros, Emmanouil, Kyriakos, Stylianos, Sotirios, Pavlos, Leonidas, Apostolos',
    f: 'Maria, Eleni, Aikaterini, Vasiliki, Sofia, Angeliki, Georgia, Dimitra, Konstantina, Paraskevi, Anastasia, Eirini, Christina, Panagiota, Evangelia, Ioanna, Despina, Kalliopi, Theodora, Chrysoula, Athina, Melina, Zoi, Foteini',
    l: 'Papadopoulos, Papadakis, Georgiou, Oikonomou, Pappas, Vlachos, Angelopoulos, Nikolaidis, Dimitriou, Ioannou, Konstantinidis, Alexiou, Christodoulou, Makris, Antoniou, Theodorou, Mavros, Karras, Stavropoulos, Kallergis, Kostopoulos, Sarris, Galanis, Raptis',
    em: 'Thanatos, Kronos, Erebos, Drakon, Lykos, Hades, Kerberos, Typhon, Mormon, Phobos, Deimos, Nyktos',
    ef: 'Medeia, Lamia, Empousa, Gorgo, Hekate, Erinys, Kirke, Echidna, Mormo, Stheno, Nyx, Kassandra',
    el: 'Mavrodimos, Thanatakis, Drakopoulos, Lykourgos, Skotadis, Kakopoulos, Phidias, Nekrakis, Vrykolakas, Erebidis, Skorpios, Kolakas',
  },
  baltic: {
    m: 'Jānis, Andris, Pēteris, Kārlis, Juris, Valdis, Arvīds, Imants, Vytautas, Antanas, Jonas, Petras, Kazimieras, Algirdas, Juozas, Stasys, Mindaugas, Tõnu, Jaan, Toomas, Mart, Lennart, Arnold, Johannes',
    f: 'Anna, Marija, Ilze, Inese, Aija, Baiba, Līga, Dace, Ona, Janina, Aldona, Birutė, Dalia, Rūta, Irena, Danutė, Aino, Maie, Tiiu, Mari, Helju, Ene, Ülle, Kersti',
    l: 'Bērziņš, Kalniņš, Ozoliņš, Liepiņš, Krūmiņš, Jansons, Kalējs, Zariņš, Kazlauskas, Petrauskas, Jankauskas, Stankevičius, Vasiliauskas, Žukauskas, Tamm, Saar, Sepp, Mägi, Kask, Kukk, Rebane, Ilves',
    em: 'Velnias, Pikulas, Kaukas, Vilkas, Juodas, Kurats, Vanapagan, Tõnn, Kalevipoeg, Ragnis, Vārna, Nāvis',
    ef: 'Ragana, Giltinė, Laumė, Marė, Vēlu, Nāve, Raganė, Lummu, Kõuts, Ämarik, Slieka, Melnā',
    el: 'Juodkalnis, Velniūnas, Vilkaitis, Giltinis, Kraujelis, Melnais, Vilkaste, Nāvītis, Kurat, Mustkivi, Surnuaed, Vareš',
  },
  arabic: {
    m: 'Muhammad, Ahmad, Ali, Hassan, Hussein, Omar, Khalid, Abdullah, Ibrahim, Yusuf, Mahmoud, Mustafa, Salim, Faisal, Nasser, Karim, Tariq, Walid, Jamal, Adel, Sami, Habib, Abdelkader, Idris',
    f: 'Fatima, Aisha, Maryam, Khadija, Zainab, Amina, Layla, Salma, Nadia, Huda, Samira, Rania, Jamila, Hanan, Mona, Leila, Yasmin, Farida, Souad, Nour, Rasha, Dalia, Safiya, Najat',
    l: 'Al-Hashimi, Haddad, Khoury, Mansour, Nasser, Saleh, Hamdan, Aziz, Rahman, Qasim, Hamid, Farouk, Jaber, Khalil, Tawfiq, Sharif, Bakr, Obeid, Zayed, Sabah, Idrissi, Mahdi, Sadiq',
    em: 'Qarin, Marid, Ghul, Sakhr, Dahhak, Zulm, Hamaq, Mazlum, Sayyaf, Dhib, Saqr, Ghadir, Qattal, Harb',
    ef: 'Ghula, Si\'lat, Qutrub, Naddaha, Umm Sibyan, Lilit, Sahira, Zulma, Hayya, Afa, Darkha, Ghayma',
    el: 'Al-Ghul, Al-Zalim, Al-Qattal, Al-Aswad, Al-Mudhil, Al-Jabbar, Al-Khabith, Al-Sammaq, Abu Layl, Al-Afa, Dhul-Sharr',
  },
  persian: {
    m: 'Reza, Mohammad, Ali, Hossein, Mahmoud, Hassan, Ahmad, Jafar, Karim, Parviz, Dariush, Cyrus, Bahram, Kourosh, Nader, Abbas, Farhad, Manouchehr, Shapour, Ismail, Rostam, Sohrab, Saeed, Majid, Hamid',
    f: 'Maryam, Fatemeh, Zahra, Shirin, Farah, Leila, Parvaneh, Soraya, Roya, Mahnaz, Azar, Nasrin, Shahnaz, Simin, Golnar, Mina, Pari, Homa, Ashraf, Malalai, Zarghuna, Nargis, Laila, Roxana',
    l: 'Hosseini, Mohammadi, Rezaei, Ahmadi, Karimi, Jafari, Rahimi, Moradi, Hashemi, Tehrani, Shirazi, Esfahani, Tabrizi, Amini, Alavi, Durrani, Barakzai, Popalzai, Wardak, Khan, Ghani, Rahmani, Safavi',
    em: 'Zahhak, Ahriman, Afrasiab, Div, Jamshid, Kaveh, Bivarasp, Akvan, Arjasp, Garsivaz, Shaghad, Malik',
    ef: 'Azhdaha, Pairika, Jahi, Druj, Nasu, Bushyasta, Gandareva, Aeshma, Peri, Simorgh, Tahmineh, Sudabeh',
    el: 'Ahrimani, Zahhaki, Sia-Dil, Div-Band, Khunriz, Tarik, Mardkhor, Zulmani, Zahr, Shab-Ru, Gorgi, Sang-Dil',
  },
  turkic: {
    m: 'Mehmet, Ahmet, Mustafa, Ali, Hüseyin, Hasan, İbrahim, İsmail, Osman, Yusuf, Murat, Celal, Adnan, Cemal, Kemal, Süleyman, Sharof, Askar, Bakhyt, Yerlan, Rustam, Timur, Erdem, Ergün, Nurlan, Azamat',
    f: 'Fatma, Ayşe, Emine, Hatice, Zeynep, Elif, Meryem, Şerife, Zehra, Hülya, Gülsüm, Leyla, Aigerim, Gulnara, Dinara, Saule, Madina, Zarina, Dilnoza, Gulshan, Aisulu, Nargiza, Rano, Feride',
    l: 'Yılmaz, Kaya, Demir, Şahin, Çelik, Yıldız, Yıldırım, Öztürk, Aydın, Özdemir, Arslan, Doğan, Kılıç, Aslan, Akhmedov, Nurmagambetov, Tursunov, Usmanov, Çınar, Koç, Kurt, Özkan, Abdullayev, Saidov',
    em: 'Tamerlan, Bozkurt, Kara, Attila, Erlik, Şeytan, Batu, Toktamış, Cengiz, Yavuz, Kılıçarslan, Azrail',
    ef: 'Albastı, Kara, Şahmeran, Yelbegen, Umay, Alkarısı, Gülbahar, Mahpeyker, Kösem, Turhan, Hürrem, Zülfiye',
    el: 'Karakurt, Kanlı, Karagöz, Ölümoğlu, Zehirli, Kurtoğlu, Yılanlı, Kara-Khan, Bozkurtov, Erlikov, Karabatyr, Şeytanoğlu',
  },
  caucasus: {
    m: 'Giorgi, Davit, Levan, Zurab, Irakli, Shota, Vakhtang, Avtandil, Armen, Aram, Hovhannes, Vazgen, Ashot, Tigran, Levon, Karen, Elchin, Rashid, Tofig, Ayaz, Nodar, Tengiz, Gurgen, Suren, Vagif, Rauf',
    f: 'Nino, Tamar, Ketevan, Maia, Nana, Eka, Manana, Medea, Lali, Nato, Anahit, Gayane, Lusine, Armine, Siranush, Hasmik, Nairi, Aida, Sevil, Leyla, Gulnar, Aynur, Zarifa, Mehriban',
    l: 'Beridze, Kapanadze, Gelashvili, Maisuradze, Lomidze, Jugheli, Tsereteli, Hakobyan, Harutyunyan, Sargsyan, Petrosyan, Grigoryan, Vardanyan, Karapetyan, Mammadov, Hasanov, Huseynov, Guliyev, Bagirov, Javakhishvili, Chavchavadze, Kiknadze, Abashidze, Avagyan, Ghazaryan',
    em: 'Devi, Ajdaha, Ahriman, Vishap, Zaal, Kaos, Vahagn, Zohak, Vakhtang, Murvan, Kaikhosro, Dadiani',
    ef: 'Ali, Tamar, Rusudan, Medea, Ajdahar, Ghazar, Kaji, Satana, Tsaritsa, Dali, Almasti, Vishapuhi',
    el: 'Shavadze, Vishapyan, Devishvili, Sisxliani, Shavlego, Mtsareli, Sev-Ogli, Qaraqurd, Zahriyev, Qaranlıq, Gvelesiani, Mgelashvili',
  },
  south_asian: {
    m: 'Rajendra, Sanjay, Ravi, Arjun, Vikram, Ashok, Rajiv, Suresh, Ramesh, Mahendra, Krishna, Gopal, Anil, Mohan, Solomon, Prakash, Deepak, Naresh, Harish, Vijay, Imran, Tariq, Nawaz, Farooq, Lalith, Prem',
    f: 'Sarojini, Lakshmi, Sita, Priya, Kamala, Savitri, Padma, Sunita, Geeta, Radha, Meena, Asha, Usha, Fatima, Ayesha, Rukhsana, Kumari, Ranjana, Sushila, Anjali, Deepa, Shanti, Parveen, Shabana, Nimali',
    l: 'Sharma, Verma, Gupta, Singh, Kumar, Patel, Reddy, Rao, Nair, Menon, Iyer, Mukherjee, Banerjee, Chatterjee, Bose, Khan, Qureshi, Chaudhry, Rahman, Perera, Shah',
    em: 'Ravana, Kansa, Duryodhana, Hiranya, Mahishasura, Shakuni, Bhasmasura, Narakasura, Jarasandha, Shishupala',
    ef: 'Shurpanakha, Putana, Tataka, Holika, Manthara, Kaikeyi, Chamunda, Kalika, Surasa, Trijata, Hidimbi, Lankini',
    el: 'Rakshasa, Asuraputra, Andhakar, Vishnath, Kalsingh, Mrityunjay, Vishdhar, Bhairav, Shmashan, Narak, Daityan, Kaalkhan',
  },
  chinese: {
    m: 'Wei, Ming, Jian, Hua, Zhiqiang, Guoqiang, Jun, Lei, Tao, Gang, Yong, Chen, De, Yi, Qiang, Bo, Hao, Feng, Bin, Peng, Xin, Kun, Zhong',
    f: 'Mei, Li, Fang, Xiu, Ying, Hua, Jing, Lan, Yan, Hong, Qing, Ling, Jiang, Zhen, Yu, Ping, Xia, Hui, Chun, Yun, Xiulan',
    l: 'Wang, Li, Zhang, Liu, Chen, Yang, Huang, Zhao, Wu, Zhou, Xu, Sun, Ma, Zhu, Hu, Guo, He, Lin, Gao, Luo, Zheng, Liang, Xie, Song, Tang, Deng',
    em: 'Yuan, Cao, Dong, Qin, Zhao Gao, Wei Zhongxian, Heshen, Yan Song, Qin Hui, An Lushan',
    ef: 'Lü, Daji, Baosi, Jia Nanfeng, Zhao Feiyan, Xi Shi, Yang Guifei, Mo Xi, Wei, Lü Zhi, Jia, Hong Xuan, Bai',
    el: 'Heishan, Longxue, Guimen, Yinming, Duxin, Hanlang, Sha, Heilong, Mowang, Guiying, Xieyan, Yinsha',
  },
  mongolian: {
    m: 'Batbayar, Bat-Erdene, Ganbold, Gantulga, Damdin, Dorj, Bold, Baatar, Temüjin, Tömör, Enkhbayar, Altangerel, Munkh, Purevjav, Sanjaa, Tserendorj, Ochir, Zorig, Gombo, Batsaikhan, Ganzorig, Davaa, Nergui',
    f: 'Oyunchimeg, Altantsetseg, Bolormaa, Enkhjargal, Gerel, Khongorzul, Narantsetseg, Oyun, Sarangerel, Tsetseg, Tuya, Uranchimeg, Anar, Bayarmaa, Delgermaa, Erdene, Möngönzul, Nomin, Otgon, Sarnai, Solongo, Tsolmon, Undram, Zaya',
    l: 'Damdinsüren, Dorjiin, Gombojav, Lkhagvasüren, Namsrai, Purev, Sambuu, Tserendorj, Yondon, Zhamsran, Bayar, Ganbaatar, Dashdorj, Jamsran, Luvsan, Nyamdorj, Tömörbaatar, Tsogt, Sodnom, Badrakh, Gankhuyag, Erdenebat, Khurelsukh',
    em: 'Kharkhorin, Khulan, Tolui, Ögedei, Khasar, Jamukha, Belgutei, Ariq, Güyük, Berke',
    ef: 'Töregene, Oghul, Sorghaghtani, Khutulun, Börte, Ebegei, Alaqai, Checheyigen, Mandukhai, Khulan, Yesui, Orghana',
    el: 'Khar-Chono, Tsus, Shulmas, Khar-Mönkh, Üküldei, Chonos, Khortoi, Ald-Khar, Tamiin, Shidet, Khakhüü, Borokh',
  },
  japanese: {
    m: 'Hiroshi, Takeshi, Kenji, Kazuo, Akira, Yoshio, Shigeru, Ichiro, Saburo, Tadashi, Makoto, Isamu, Minoru, Osamu, Susumu, Tetsuo, Yukio, Takeo, Noboru, Haruo, Shoji, Katsumi, Masao, Kiyoshi, Toshio',
    f: 'Keiko, Yoko, Kazuko, Sachiko, Michiko, Setsuko, Hiroko, Fumiko, Haruko, Emiko, Akiko, Tomoko, Masako, Noriko, Yumiko, Junko, Kiyoko, Chieko, Toshiko, Reiko, Mariko, Yoshiko, Hanako, Ayako',
    l: 'Sato, Suzuki, Takahashi, Tanaka, Watanabe, Ito, Yamamoto, Nakamura, Kobayashi, Kato, Yoshida, Yamada, Sasaki, Yamaguchi, Matsumoto, Inoue, Kimura, Hayashi, Shimizu, Ikeda, Yoshida, Fukuda',
    em: 'Oni, Akuma, Shura, Kuro, Raiden, Orochi, Masakado, Yamato, Tengu, Nurarihyon, Gashadokuro, Shuten',
    ef: 'Yuki-onna, Kuchisake, Jorogumo, Hannya, Tamamo, Kiyohime, Rokurokubi, Hone-onna, Nure-onna, Yamauba, Kitsune, Izanami',
    el: 'Kurosawa, Akumatsu, Shinigawa, Yaminaga, Onizuka, Kurogane, Hakaba, Dokuyama, Oniyama, Yomiuri, Shikabane, Kuroiwa',
  },
  korean: {
    m: 'Yong-jin, Sung-min, Dong-hyun, Jae-won, Min-ho, Seung-woo, Hyun-woo, Young-soo, Chul-soo, Kwang-su, Sang-hoon, Jin-woo, Tae-ho, Jun-ho, Sung-ho, Jae-hyun, Ki-young, Myung-soo, Hyun-sik, Dong-wook, Byung-chul, Kyung-soo',
    f: 'Young-ja, Jung-sook, Soon-ja, Myung-ja, Kyung-ja, Mi-kyung, Eun-young, Hye-jin, Ji-young, Soo-jin, Min-jung, Sun-hee, Mi-sook, Ok-soon, Jung-hee, Yoon-hee, Hwa-young, Seon-mi, Jeong-ae, Bok-soon, Kyung-hee, Kum-sun',
    l: 'Kim, Lee, Park, Choi, Jung, Cho, Yoon, Jang, Lim, Han, Oh, Seo, Shin, Kwon, Hwang, Ahn, Song, Yoo, Hong, Jeon, Ko, Moon, Yang, Son',
    em: 'Dokkaebi, Gwisin, Jeoseung, Cheonha, Haetae, Bulgae, Yeomra, Jangsan, Dalgyal, Samjok, Kumiho, Mulgwishin',
    ef: 'Gumiho, Cheonyeo, Mul-gwishin, Jangsan-beom, Dalgyal, Songsin, Jeoseung-saja, Gaksi, Sonmal, Yeowoo, Mudang, Hwangcho',
    el: 'Heuk, Gwi, Dok, Ak, Sal, Yeom, Mu, Dae-ak, Cheol, Heuk-ryong, Gwi-san, Sa',
  },
  seasian: {
    m: 'Abdul, Aung, Duong, Van, Minh, Tuan, Hung, Somchai, Prasert, Ismail, Ahmad, Hamid, Bambang, Somsak, Prayut, Chuan, Thein, Hla, Khin Maung, Bao, Dung, Quang, Long, Rizal',
    f: 'Siti, Dewi, Sri, Ratna, Kartini, Fatimah, Nor, Aminah, Zainab, Somchit, Malee, Pranee, Suda, Khin, Mya, Nguyen Thi, Lan, Mai, Hoa, Thu, Bopha, Chantrea',
    l: 'Nguyen, Tran, Le, Pham, Hoang, Vu, Dang, Bui, Ngo, Chanthavong, Somsak, Chaiyasit, Srisuk, Wongsawat, Win, Maung, Htun, Kyaw, Abdullah, Rahman, Razak, Wijaya, Santoso',
    em: 'Rangda, Ravana, Kala, Buto, Yama, Naga, Toyol, Pontian, Hantu, Raksasa',
    ef: 'Pontianak, Rangda, Kuntilanak, Penanggalan, Nang Tani, Krasue, Langsuir, Mae Nak, Sundel, Kalika, Nyi Roro, Leyak',
    el: 'Hantu, Kala-Buto, Naga-Hitam, Raksasaputra, Mati, Kegelapan, Racun, Darah, Ular, Setan, Iblisaputra, Gelap',
  },
  melanesian: {
    m: 'Michael, John, Peter, Paul, Joseph, Albert, Bernard, Tom, Matthias, Solomon, Jacob, Kila, Simon, Mark, David, Thomas, Andrew, James, Moses, Philip, Kaupa, Waim',
    f: 'Mary, Anna, Grace, Agnes, Rose, Elizabeth, Ruth, Martha, Josephine, Margaret, Maria, Janet, Dorothy, Esther, Lucy, Theresa, Naomi, Rebecca, Sarah, Helen, Cecilia, Carol, Joyce',
    l: 'Lus, Toua, Tau, Kumul, Kuman, Kila, Waim, Kaupa, Pokawin, Aisi, Bire, Daera, Gabi, Hagai, Iamo, Kamo, Kapi, Kaviani, Kwa, Maso, Mondo, Nimo, Pato, Tovue, Waiko',
    em: 'Masalai, Tambaran, Sanguma, Kumu, Nogat, Dewel, Tewel, Poisin, Kaikai, Raskol, Nambawan, Bigman',
    ef: 'Sanguma, Meri-Masalai, Poisin, Tewel, Dewel-meri, Pikinini, Nait, Tudak, Masalai, Kumu, Ples-meri, Wara',
    el: 'Masalai, Sanguma, Poisin, Tewelman, Dewel, Blakpela, Nogut, Raskol, Daiman, Tudak, Nambaut, Bagarap',
  },
  west_african: {
    m: 'Kwame, Kofi, Kwesi, Yaw, Kojo, Amadou, Moussa, Ibrahim, Mamadou, Chukwuma, Olusegun, Yakubu, William, Kwabena, Kwaku, Ousmane, Cheikh, Abdoulaye, Babacar, Emeka, Tunde, Femi, Musa, Aliyu',
    f: 'Ama, Akosua, Abena, Adwoa, Efua, Yaa, Aminata, Fatoumata, Mariama, Awa, Kadiatou, Aïssatou, Ngozi, Chioma, Adaeze, Funmilayo, Folake, Bisi, Halima, Hauwa, Comfort, Grace, Mercy, Patience',
    l: 'Mensah, Owusu, Boateng, Asante, Traoré, Keïta, Diallo, Touré, Coulibaly, Diop, Okafor, Adeyemi, Agyeman, Appiah, Osei, Ndiaye, Sow, Bah, Camara, Kouyaté, Nwosu, Eze, Obi, Adebayo, Ogunleye',
    em: 'Anansi, Sasabonsam, Obayifo, Eshu, Tokoloshe, Mamiwata, Abiku, Samory, Kurumba, Sunjata, Shango, Ogun',
    ef: 'Obayifo, Mami Wata, Aziza, Asasa, Abiku, Yewa, Oya, Iyami, Nana Buluku, Olokun, Ajija, Ninki',
    el: 'Sasabonsam, Obayifo, Ekpo, Ogbanje, Ikpo, Ajogun, Iwin, Esu, Abiku, Yumboes, Nyama',
  },
  east_african: {
    m: 'Tom, Daniel, Mohamed, Abdi, Hassan, Tesfaye, Girma, Tekle, Kenneth, Apollo, Kamau, Otieno, Kiprono, Baraka, Juma, Abebe, Dawit, Yohannes, Ahmed, Farah, Mwangi, Omondi, Musa, Salim',
    f: 'Wanjiru, Njeri, Akinyi, Atieno, Achieng, Nyambura, Wangari, Zawadi, Amani, Neema, Rehema, Mwajuma, Hawa, Halima, Asha, Fadumo, Hodan, Ayaan, Tsehay, Menen, Tigist, Almaz, Genet, Worknesh',
    l: 'Desta, Tekle, Wolde, Gebre, Osman, Farah, Ali, Hussein, Warsame, Kariuki, Mwangi, Njoroge, Kamau, Otieno, Ochieng, Wambua, Mutua, Kimani, Juma, Abebe, Haile, Bekele, Mohamud, Nur, Yusuf',
    em: 'Popobawa, Ogre, Mngwi, Zimwi, Ndondocha, Nyamgumba, Jinni, Asili, Shetani, Mwenyenguvu, Mkali, Jabari, Hatari, Dhahabu',
    ef: 'Mumbi, Wanjiru, Kinyamkela, Chaga, Mzuka, Nyaminyami, Qori, Bulaa, Araweelo, Zar, Buda, Jinnia',
    el: 'Shetani, Zimwi, Popobawa, Kifo, Giza, Sumu, Nyoka, Mnyama, Damu, Fisi, Mamba, Kinyonga',
  },
  bantu: {
    m: 'Joseph, Laurent, Kenneth, Godfrey, Joshua, Robert, Simon, Samuel, Albert, Thomas, Bwalya, Mulenga, Chanda, Tendai, Tatenda, Kasa, Léon, Mukendi, Kabongo, Tshilombo, Lukusa, Chileshe, Mwansa, Farai, Tinashe',
    f: 'Chipo, Rudo, Tendai, Nyasha, Tsitsi, Chiedza, Ruvimbo, Mwila, Natasha, Chanda, Mutale, Thandiwe, Nomsa, Andrée, Pauline, Marie, Odette, Béatrice, Célestine, Joséphine, Esther, Nelly, Régine, Germaine',
    l: 'Banda, Sithole, Mulenga, Phiri, Banda, Ilunga, Kalombo, Mbuyi, Tshibangu, Kasongo, Mwamba, Zulu, Tembo, Moyo, Ncube, Dube, Chirwa, Mutasa, Mbeki, Mwale, Nkosi, Ngoma, Lungu, Chanda, Bwalya',
    em: 'Tokoloshe, Ndoki, Mokele, Kasai, Sakpata, Ngoloko, Zombi, Moloki, Nganga, Muloyi, Chikwambo, Mamba',
    ef: 'Ndoki, Nyami, Mamba, Chikwambo, Nganga, Mbombo, Ngulu, Ngoyi, Muloyi, Yumba, Nkisi, Mwari',
    el: 'Ndoki, Mbwiri, Mulozi, Mfumu-Ya-Ntu, Kifwa, Muloyi, Chikwambo, Ngoloko, Nzambi-Mbi, Tokoloshe, Mwena, Lufu',
  },
  malagasy: {
    m: 'Albert, Gabriel, Richard, Jean, Norbert, Marc, Andry, Hery, Rivo, Tiana, Fidy, Haja, Mamy, Toky, Zo, Njaka, Feno, Solofo, Ahmed, Jaona, Rado, Naina, Eric, Désiré',
    f: 'Marie, Hanitra, Lalao, Voahangy, Haingo, Fara, Mialy, Nirina, Soa, Tiana, Vola, Holy, Ny Aina, Rindra, Noro, Lanto, Sahondra, Zo, Mbolatiana, Anjara, Kanto, Fanja',
    l: 'Rakotomalala, Andrianarivo, Rasoamanarivo, Randrianarisoa, Razafindrakoto, Rakotondrabe, Andriamanjato, Rakotoarisoa, Rakotonirina, Randriamampionona, Rasolofo, Razafimahatratra, Andriamahazo, Rabemananjara, Rakotovao, Ramarosandratana, Ranaivo, Rasoanaivo, Rabenirina, Andrianjafy, Razafy, Rajaona',
    em: 'Ravelo-Maizina, Mpamosavy, Kalanoro, Lolo, Angatra, Tromba, Ramatoa, Biby, Fanany, Mpaka, Ravelo, Rabe',
    ef: 'Kalanoro, Mpamosavy, Lolo, Angatra, Tromba, Vorombe, Fanany, Ramatoa, Biby, Ody',
    el: 'Mpamosavy, Rafetsy, Ramaizina, Andriamatoa, Razandolo, Ramatahotra, Rafahafatesana, Razaka, Rabiby, Rangatra, Ramosavy, Rafanany',
  },
};

// Naming cultures made of two others, for regions where both traditions meet.
const MIXES = {
  caribbean: ['anglo', 'french', 'hispanic'],
  afrikaans: ['dutch', 'bantu', 'anglo'],
};

function pool(culture) {
  if (BASE[culture]) {
    const b = BASE[culture];
    return { m: L(b.m), f: L(b.f), l: L(b.l), em: L(b.em), ef: L(b.ef), el: L(b.el) };
  }
  const parts = MIXES[culture];
  if (!parts) throw new Error(`unknown naming culture ${culture}`);
  const ps = parts.map(pool);
  // Interleave so that every tradition shows up in a short pick.
  const mix = (k) => {
    const out = [];
    const len = Math.max(...ps.map((p) => p[k].length));
    for (let i = 0; i < len; i++) for (const p of ps) if (p[k][i] && !out.includes(p[k][i])) out.push(p[k][i]);
    return out.slice(0, 36);
  };
  return { m: mix('m'), f: mix('f'), l: mix('l'), em: mix('em'), ef: mix('ef'), el: mix('el') };
}

export function namePools(culture) {
  const p = pool(culture);
  const uniq = (a) => [...new Set(a)];
  return {
    firstnameMale: uniq(p.m), firstnameMaleEvil: uniq(p.em),
    firstnameFemale: uniq(p.f), firstnameFemaleEvil: uniq(p.ef),
    lastname: uniq(p.l), lastnameEvil: uniq(p.el),
  };
}
